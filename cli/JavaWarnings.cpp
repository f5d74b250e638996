#include "JavaWarnings.h"

#include "JavaIdentifier.h"
#include "LoaderText.h"
#include "Path.h"

#include <unordered_map>

std::vector<std::string> JavaWarnings(const std::vector<TFileRow>& rows)
{
    std::vector<std::string> warnings;
    std::unordered_map<std::string, std::string> firstDeclarer;
    for (const TFileRow& row : rows) {
        const std::string path = JoinPath(row.Folder, row.Name);
        const std::string base = BaseName(row.Name);
        const std::string variable = "img" + base;
        // "img" starts an identifier and begins no keyword or literal, so the
        // base name's characters alone decide.
        if (!IsJavaIdentifierTail(base))
            warnings.push_back(path + ": '" + variable + "' is not a valid Java identifier");
        const auto [first, isFirst] = firstDeclarer.emplace(base, path);
        if (!isFirst)
            warnings.push_back(path + " and " + first->second + " both declare '" + variable + "'");
    }
    return warnings;
}

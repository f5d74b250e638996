#include "Depfile.h"

#include "UsageError.h"

namespace {

std::string Escaped(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    std::size_t backslashes = 0;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '#') {
            out.append(backslashes + 1, '\\');
        } else if (c == '$') {
            out += '$';
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
        out += c;
    }
    return out;
}

std::string NameList(const std::vector<std::string>& paths, const char* separator)
{
    std::string list;
    for (const std::string& path : paths) {
        if (!list.empty())
            list += separator;
        list += Escaped(path);
    }
    return list;
}

} // namespace

std::string DepfileText(const std::vector<std::string>& targets,
                        const std::vector<std::string>& prerequisites)
{
    std::string text = NameList(targets, " ") + ":";
    for (const std::string& path : prerequisites)
        text += " \\\n " + Escaped(path);
    text += "\n";
    for (const std::string& path : prerequisites)
        text += "\n" + Escaped(path) + ":\n";
    return text;
}

void CheckDepfilePath(const std::string& path)
{
    if (path.find_first_of("\n\r") != std::string::npos)
        throw TUsageError("'" + path + "' holds a line end, which a depfile cannot name (--depfile)");
}

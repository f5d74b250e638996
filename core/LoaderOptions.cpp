#include "core/LoaderOptions.h"

#include "core/JavaNames.h"
#include "core/LoaderClass.h"
#include "core/LoaderText.h"
#include "core/Path.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* Keywords[] = {
    "abstract",   "assert",  "boolean",    "break",        "byte",      "case",   "catch",  "char",
    "class",      "const",   "continue",   "default",      "do",        "double", "else",   "enum",
    "extends",    "false",   "final",      "finally",      "float",     "for",    "goto",   "if",
    "implements", "import",  "instanceof", "int",          "interface", "long",   "native", "new",
    "null",       "package", "private",    "protected",    "public",    "return", "short",  "static",
    "strictfp",   "super",   "switch",     "synchronized", "this",      "throw",  "throws", "transient",
    "true",       "try",     "void",       "volatile",     "while",     "_",
};

bool IsKeyword(const std::string& word)
{
    return std::find(std::begin(Keywords), std::end(Keywords), word) != std::end(Keywords);
}

// Splits at every '.', keeping empty parts.
template <typename TEach> void ForEachPart(const std::string& text, const TEach& each)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        each(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return;
        start = dot + 1;
    }
}

} // namespace

std::string ChunkResource(const std::string& resourceFolder, std::int32_t chunkNo)
{
    return (resourceFolder == "/" ? "/" : resourceFolder + "/") + ChunkName(chunkNo);
}

std::string ClassNameTrouble(const std::string& name)
{
    std::string trouble;
    ForEachPart(name, [&trouble](const std::string& part) {
        if (!trouble.empty())
            return;
        if (part.empty())
            trouble = "it has an empty part";
        else if (part.find('\\') != std::string::npos || !IsJavaIdentifierTail(part) ||
                 (part[0] >= '0' && part[0] <= '9'))
            trouble = "'" + part + "' is not a Java identifier";
        else if (IsKeyword(part))
            trouble = "'" + part + "' is a Java keyword";
    });
    return trouble;
}

std::string ResourceFolderOf(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return {};
    if (path.find_first_of("\"\\") != std::string::npos || std::any_of(path.begin(), path.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        }))
        return {};
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == "/")
        return folder;
    bool sound = true;
    std::size_t start = 1;
    while (start <= folder.size()) {
        const std::size_t slash = std::min(folder.find('/', start), folder.size());
        const std::string part = folder.substr(start, slash - start);
        sound = sound && !part.empty() && part != "." && part != "..";
        start = slash + 1;
    }
    return sound ? folder : std::string();
}

std::string LoaderFolder(const TLoaderOptions& options, const std::string& outputFolder)
{
    if (options.ClassRoot.empty())
        return outputFolder;
    std::string folder = options.ClassRoot;
    const std::size_t classDot = options.JavaClass.rfind('.');
    if (classDot == std::string::npos)
        return folder;
    ForEachPart(options.JavaClass.substr(0, classDot),
                [&folder](const std::string& part) { folder = JoinPath(folder, part); });
    return folder;
}

std::unique_ptr<TLoaderTemplate> MakeLoaderTemplate(const TLoaderOptions& options)
{
    if (options.JavaClass.empty())
        return std::make_unique<TLoaderText>(options.ResourceFolder);
    return std::make_unique<TLoaderClass>(options.JavaClass, options.ResourceFolder);
}

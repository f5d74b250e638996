/*
 * Decides whether a class name and a resource folder can be used, where the loader source goes,
 * and which loader form a run gets. The two checks report by their return value: ClassNameTrouble
 * gives a reason, empty when the name will do, while ResourceFolderOf gives the cleaned folder,
 * empty when it will not. ChunkResource relies on that cleaned form, without a trailing slash
 * except for the root. Splitting at dots is shared between the name check and LoaderFolder, which
 * turns package parts into folders.
 */
#include "core/LoaderOptions.h"

#include "core/JavaNames.h"
#include "core/LoaderClass.h"
#include "core/LoaderText.h"
#include "core/Path.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// true, false and null are literals rather than keywords in Java, but they cannot be names either,
// so they are listed with the rest.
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

// Identifiers that javac 17 takes for a package or a variable, but not for a
// class: they begin declarations of their own.
bool IsRestrictedTypeName(const std::string& word)
{
    return word == "var" || word == "yield" || word == "record" || word == "sealed" || word == "permits";
}

// The longest file name, in bytes, the file systems a build runs on take.
constexpr std::size_t FileNameLimit = 255;

std::string CodePointText(char32_t c)
{
    // Twelve bytes hold the longest result: "U+", eight hex digits and the closing zero. Short
    // values are padded to four digits.
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Why one part of a class name, package part or the class's own, will not
// compile; empty when it will.
std::string PartTrouble(const std::string& part)
{
    // The first reason found is the one reported, so the order of the checks decides the message.
    // An empty part comes first because it has no text to quote.
    if (part.empty())
        return "it has an empty part";
    // A backslash would start a \uXXXX that javac reads before the name.
    if (part.find('\\') != std::string::npos || !IsJavaIdentifier(part))
        return "'" + part + "' is not a Java identifier";
    if (IsKeyword(part))
        return "'" + part + "' is a Java keyword";
    if (const std::optional<char32_t> ignored = FirstIgnorable(part))
        return "'" + part + "' holds " + CodePointText(*ignored) +
               ", which javac leaves out of a name, so that the class would not match its file";
    // Counted in bytes, not characters, so a name in Hangul reaches the limit with fewer letters.
    if (part.size() > FileNameLimit)
        return "'" + part + "' is longer than the " + std::to_string(FileNameLimit) +
               " bytes a folder name may have";
    return {};
}

// Splits at every '.', keeping empty parts.
template <typename TEach> void ForEachPart(const std::string& text, const TEach& each)
{
    // Calls each at least once, with an empty part for an empty text. For "Sprites." the second
    // round starts at the end of the text, where substr still gives an empty part, so a trailing
    // dot is noticed.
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
    // The root already is a slash; adding another would give "//MixImage_3.dat".
    return (resourceFolder == "/" ? "/" : resourceFolder + "/") + ChunkName(chunkNo);
}

std::string ClassNameTrouble(const std::string& name)
{
    std::string trouble;
    ForEachPart(name, [&trouble](const std::string& part) {
        // ForEachPart cannot be stopped early, so this test keeps the first trouble from being
        // replaced by a later one.
        if (trouble.empty())
            trouble = PartTrouble(part);
    });
    if (!trouble.empty())
        return trouble;
    const std::size_t dot = name.rfind('.');
    const std::string simple = dot == std::string::npos ? name : name.substr(dot + 1);
    // From here on only the last part is checked against type names: "var.Sprites" passes this
    // test and "com.var" does not.
    if (IsRestrictedTypeName(simple))
        return "'" + simple + "' may not name a class";
    if (const char* used = UsedTypeNamed(simple))
        return "'" + simple + "' is the name of " + used + ", which the class uses";
    // The dot belongs to the prefix, so names under javax do not match.
    if (name.starts_with("java."))
        return "the package java and those within it are the platform's own: no application may add to them";
    // javac writes SIMPLE.class; a package part becomes a folder.
    if (simple.size() + std::string_view(".class").size() > FileNameLimit)
        return "'" + simple + ".class', which javac writes, is longer than the " +
               std::to_string(FileNameLimit) + " bytes a file name may have";
    return {};
}

std::string ResourceFolderOf(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return {};
    // The cast keeps the bytes of UTF-8 characters out of the control range; as signed chars they
    // would be negative and so below 0x20.
    if (path.find_first_of("\"\\") != std::string::npos || std::any_of(path.begin(), path.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        }))
        return {};
    std::string folder = path;
    // The size test leaves one slash, so "//" becomes "/" and is returned below as the root,
    // before the parts are looked at.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == "/")
        return folder;
    bool sound = true;
    // Starts after the leading slash, which would otherwise yield an empty first part. A search
    // that finds no further slash is cut to the folder's length, which makes the last part end
    // there and the loop stop.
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
    // For the root "src" and the class "com.example.Sprites" this ends as src, com, example joined
    // in that order; the class's own name is left to FileName. A class without a package goes
    // straight into the root.
    const std::size_t classDot = options.JavaClass.rfind('.');
    if (classDot == std::string::npos)
        return folder;
    ForEachPart(options.JavaClass.substr(0, classDot),
                [&folder](const std::string& part) { folder = JoinPath(folder, part); });
    return folder;
}

std::unique_ptr<TLoaderTemplate> MakeLoaderTemplate(const TLoaderOptions& options)
{
    // The class name alone chooses the form. The heap budget goes only to the fragment.
    if (options.JavaClass.empty())
        return std::make_unique<TLoaderText>(options.ResourceFolder, options.HeapBudgetKb);
    return std::make_unique<TLoaderClass>(options.JavaClass, options.ResourceFolder);
}

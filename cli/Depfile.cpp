#include "cli/Depfile.h"

#include "cli/UsageError.h"

#include <cstring>
#include <optional>

namespace {

constexpr char Backslash = '\\';

// The bytes make reads back only after a backslash.
bool EscapedByBackslash(char c)
{
    return c == ' ' || c == '#' || c == ':';
}

std::string Escaped(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    std::size_t backslashes = 0;
    for (const char c : path) {
        if (EscapedByBackslash(c))
            out.append(backslashes + 1, Backslash); // only blanks follow backslashes here
        else if (c == '$')
            out += '$';
        backslashes = c == Backslash ? backslashes + 1 : 0;
        out += c;
    }
    return out;
}

// ninja ends a name at any byte outside its plain set that it has no escape
// for, and keeps a backslash before it; make takes some of these as syntax.
std::optional<std::string> WhyNotByte(unsigned char c)
{
    if (c < 0x20 || c == 0x7F)
        return std::string("ninja cannot read a control character in a name");
    if (c == '%')
        return std::string("make reads '%' as a pattern");
    if (c == '=')
        return std::string("make reads '=' as a variable assignment");
    if (c != 0 && std::strchr("\"&'*;<>?^`|", c) != nullptr)
        return "ninja cannot read '" + std::string(1, static_cast<char>(c)) + "' in a name";
    return std::nullopt;
}

// make halves a run of backslashes before '#', ':' or '$' and ninja does
// not, so no spelling reaches both as the same name.
bool HasBackslashBeforeSyntax(const std::string& path)
{
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i - 1] == Backslash && (path[i] == '#' || path[i] == ':' || path[i] == '$'))
            return true;
    return false;
}

// make expands "*?[" in file names; '*' and '?' ninja refuses already, and
// '[' only starts a pattern with a ']' after it.
bool HasWildcardBrackets(const std::string& path)
{
    const std::size_t open = path.find('[');
    return open != std::string::npos && path.find(']', open + 1) != std::string::npos;
}

// "lib(member)" names a member of an archive to make.
bool LooksLikeArchiveMember(const std::string& path)
{
    const std::size_t open = path.find('(');
    return open != std::string::npos && open > 0 && path.back() == ')';
}

// ".PHONY", ".SILENT", ".c", ".c.o": a special target or a suffix rule to
// make, whichever suffixes the Makefile declares.
bool LooksLikeSpecialTarget(const std::string& path)
{
    if (path.size() < 2 || path.front() != '.' || path.find('/') != std::string::npos)
        return false;
    const std::size_t second = path.find('.', 1);
    return second != 1 && second != path.size() - 1 &&
           (second == std::string::npos || path.find('.', second + 1) == std::string::npos);
}

// make drops a leading "./" (or several) before it reads a name further.
std::string AsMakeReadsIt(const std::string& path)
{
    std::size_t start = 0;
    while (path.compare(start, 2, "./") == 0 && path.size() > start + 2)
        start += 2;
    return path.substr(start);
}

std::optional<std::string> WhyNot(const std::string& path)
{
    const std::string name = AsMakeReadsIt(path);
    for (const char c : path)
        if (auto reason = WhyNotByte(static_cast<unsigned char>(c)))
            return reason;
    if (path.back() == Backslash)
        return std::string("make and ninja read a backslash at its end as a line continuation");
    if (HasBackslashBeforeSyntax(path))
        return std::string("make and ninja count backslashes before '#', ':' or '$' differently");
    if (path.back() == ' ')
        return std::string("make drops a blank at its end");
    if (path.back() == ':')
        return std::string("ninja cannot read a ':' at its end");
    if (name.front() == '~')
        return std::string("make reads a leading '~' as a home folder");
    if (HasWildcardBrackets(path))
        return std::string("make reads '[...]' as a wildcard pattern");
    if (LooksLikeArchiveMember(name))
        return std::string("make reads 'name(member)' as a member of an archive");
    if (LooksLikeSpecialTarget(name))
        return std::string("make reads a name of the form '.NAME' or '.A.B' as a special target "
                           "or a suffix rule");
    return std::nullopt;
}

} // namespace

std::string DepfileText(const std::string& target, const std::vector<std::string>& prerequisites)
{
    std::string text = Escaped(target) + ":";
    for (const std::string& path : prerequisites)
        text += " \\\n " + Escaped(path);
    text += "\n";
    for (const std::string& path : prerequisites)
        text += "\n" + Escaped(path) + ":\n";
    return text;
}

void CheckDepfilePath(const std::string& path)
{
    if (path.empty())
        return;
    if (const auto reason = WhyNot(path))
        throw TUsageError("cannot name '" + path + "' in a depfile: " + *reason + " (--depfile)");
}

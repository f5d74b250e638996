/*
 * Splits and joins paths purely as text, without asking the file system. RootLength is the base:
 * it measures the part that trimming and splitting must leave whole, and the trimming, folder,
 * name and absolute checks build on it. WindowsPaths picks which system's rules apply.
 */
#include "core/Path.h"

#include <algorithm>

namespace {

#ifdef _WIN32
constexpr bool WindowsPaths = true;
#else
constexpr bool WindowsPaths = false;
#endif

// "\\server\share\" with the separator after the share, when there is one.
std::size_t ServerRootLength(const std::string& path)
{
    // Starts past the two leading separators; the first pass ends after the server's separator,
    // the second at the share's end. For "\\server\share\a.png" end goes 2, 8, 9, 14 and the
    // result is 15.
    std::size_t end = 2;
    for (int part = 0; part < 2; ++part) {
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        if (part == 0 && end < path.size())
            ++end;
    }
    return end < path.size() ? end + 1 : end;
}

std::size_t WindowsRootLength(const std::string& path)
{
    // Tested before the single separator below, which would give a server path a root of 1.
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
        return ServerRootLength(path);
    if (path.size() >= 2 && path[1] == ':')
        return path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
    return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

std::size_t LastSeparator(const std::string& path)
{
    // i stays one above the index read, so the unsigned count stops at 0 without wrapping.
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1]))
            return i - 1;
    return std::string::npos;
}

} // namespace

bool IsPathSeparator(char c)
{
    return c == '/' || (WindowsPaths && c == '\\');
}

std::size_t RootLength(const std::string& path)
{
    // A plain if: both systems' rules are compiled and checked everywhere.
    if (WindowsPaths)
        return WindowsRootLength(path);
    return !path.empty() && path[0] == '/' ? 1 : 0;
}

bool IsAbsolutePath(const std::string& path)
{
    const std::size_t root = RootLength(path);
    // "C:" alone is the current folder of drive C, and "\" the current
    // drive's root: both still depend on where the program runs.
    return root > 0 && (!WindowsPaths || (root >= 3 || (root == 2 && path[1] != ':')));
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return JoinPath(folder, name, PathSeparator);
}

std::string JoinPath(const std::string& folder, const std::string& name, char separator)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    // The empty test comes first because back() needs a character; an empty folder still gets the
    // separator.
    if (folder.empty() || !IsPathSeparator(folder.back()))
        path += separator;
    path += name;
    return path;
}

std::string WithoutTrailingSeparators(std::string path)
{
    const std::size_t root = std::max<std::size_t>(RootLength(path), 1);
    while (path.size() > root && IsPathSeparator(path.back()))
        path.pop_back();
    return path;
}

std::string NamePart(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path.substr(RootLength(path)) : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    const std::size_t root = RootLength(path);
    if (slash == std::string::npos)
        return path.substr(0, root);
    // A separator inside the root belongs to it: in "C:\a.png" slash is 2 and root 3, so "C:\"
    // comes back, not "C:".
    return slash < root ? path.substr(0, root) : path.substr(0, slash);
}

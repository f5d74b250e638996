#pragma once

#include <string>

// The one place that knows the platform's path rules. On Windows the
// separator is the backslash, a forward slash is taken as one too, and a
// path may start with a drive ("C:\") or a server and share
// ("\\server\share\"), which count as its root.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

bool IsPathSeparator(char c);
// The length of the path's root: "/" on POSIX systems; "C:\", "C:", "\" or
// "\\server\share\" on Windows; 0 for a relative path.
std::size_t RootLength(const std::string& path);
// A path that does not depend on the current folder.
bool IsAbsolutePath(const std::string& path);

// Folder and name with exactly one separator between them; none is added when
// the folder already ends with one (the root folder "/", a drive's "C:\").
std::string JoinPath(const std::string& folder, const std::string& name);
// The same with the separator given: '/' in the texts that make and ninja
// read, which take it on every system.
std::string JoinPath(const std::string& folder, const std::string& name, char separator);

// The path without the separators it ends in; the root stays whole.
std::string WithoutTrailingSeparators(std::string path);

// The name part of a path: everything after the last separator, or after
// the drive of a drive-relative Windows path ("C:a.png").
std::string NamePart(const std::string& path);

// The folder part of a path as written: "" for a bare name, the root for a
// name right under it ("C:" for "C:a.png"), else everything before the last
// separator.
std::string FolderPart(const std::string& path);

#pragma once

#include <string>

// The one place that knows the platform's path separator.
inline constexpr char PathSeparator = '/';

// Folder and name with exactly one separator between them; none is added when
// the folder already ends with one (the root folder "/").
std::string JoinPath(const std::string& folder, const std::string& name);

// The path without the separators it ends in; the root folder "/" stays.
std::string WithoutTrailingSeparators(std::string path);

// The folder part of a path as written: "" for a bare name, "/" for a name
// right under the root, else everything before the last separator.
std::string FolderPart(const std::string& path);

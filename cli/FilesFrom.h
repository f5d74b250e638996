#pragma once

#include <string>
#include <vector>

// The names listed in a --files-from file ("-": standard input), one a line
// or, when nullSeparated, each ended by a NUL byte; the last one may go
// without its end. Empty names are passed over, so that a blank line or a
// trailing separator adds nothing. Throws TUsageError when the list cannot
// be read.
std::vector<std::string> ReadFilesFrom(const std::string& path, bool nullSeparated);
// The names of every list, one list after the other.
std::vector<std::string> ReadFilesFrom(const std::vector<std::string>& paths, bool nullSeparated);
// "--files-from A lists none", "--files-from A and --files-from B list none".
std::string NoneListedText(const std::vector<std::string>& paths);

#pragma once

#include <string>
#include <vector>

// The names listed in a --files-from file ("-": standard input), one a line
// or, when nullSeparated, each ended by a NUL byte; the last one may go
// without its end. The file is opened by its name through the platform, so
// that a Korean list name opens on Windows too. Throws TUsageError when the
// list cannot be read.
std::vector<std::string> ReadFilesFrom(const std::string& path, bool nullSeparated);
// The names of every list, one list after the other.
std::vector<std::string> ReadFilesFrom(const std::vector<std::string>& paths, bool nullSeparated);
// "--files-from A lists none", "--files-from A and --files-from B list none".
std::string NoneListedText(const std::vector<std::string>& paths);

// The names in a list's bytes, as Windows and Linux tools write lists:
// - a UTF-8 byte order mark is passed over;
// - after a UTF-16 one (little or big endian) the list is UTF-16;
// - otherwise a list that is not valid UTF-8 is in the system's code page
//   (Disk::LocalTextAsUtf8: on Windows the console's, else the ANSI one;
//   on Linux its bytes are the names' bytes);
// - a line may end in CR LF; a NUL-separated list keeps every CR, so a name
//   that ends in one is given that way.
// Empty names are passed over, so that a blank line or a trailing separator
// adds nothing. Throws TUsageError naming the list for UTF-16 cut short.
std::vector<std::string> ListedNames(const std::string& bytes, bool nullSeparated, const std::string& list);

#pragma once

#include <string>
#include <vector>

// The names of the folder's subfolders (links to folders included), in the
// order of the current locale's collation. Names that begin with a dot are
// left out; a folder that cannot be read has none.
std::vector<std::string> SubfolderNames(const std::string& folder);

#pragma once

#include <string>

// Writes the file whole under a temporary name beside it and then renames it
// into place, so that a reader never sees it half written. Throws
// TGlimpakError "Cannot write file PATH" with the system's reason.
void ReplaceFile(const std::string& path, const std::string& bytes);

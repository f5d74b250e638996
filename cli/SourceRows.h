#pragma once

#include "FileLists.h"
#include "FolderScan.h"

#include <functional>
#include <string>
#include <vector>

using TWarn = std::function<void(const std::string& message)>;

// The path made absolute by putting the current folder in front when it is
// relative; trailing separators dropped (but "/" stays), so that a folder's
// text is the one the window's folder list would show. Bytes are kept as
// they are.
std::string AbsolutePath(const std::string& path, const std::string& currentFolder);

// Fills lists.Mix from the SOURCE arguments in their order, each the way the
// window's Add All would after showing it in the source list: a folder as
// ScanFolder lists it, a file as it is. A name already in the mix list is
// skipped with a warning naming both files. Throws TUsageError for a SOURCE
// that cannot be reached, a folder that cannot be read, or one that is
// neither a folder nor a plain file.
void AddSources(const std::vector<std::string>& sources, TImageType type,
                const std::string& currentFolder, TFileLists& lists, const TWarn& warn);

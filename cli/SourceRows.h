#pragma once

#include "core/ImageType.h"
#include "cli/SourceList.h"

#include <functional>
#include <string>
#include "core/Path.h"

#include <unordered_map>
#include <vector>

using TWarn = std::function<void(const std::string& message)>;

// The path made absolute by putting the current folder in front when it is
// relative (on Windows, "\res" and "Z:res" as the system completes them);
// trailing separators dropped (but "/" stays), so that a folder's text is
// the one the window's folder list would show. Bytes are kept as they are.
std::string AbsolutePath(const std::string& path, const std::string& currentFolder);

// What the SOURCE arguments come to.
struct TSources {
    // The files to pack, in packing order, with their sizes as listed.
    TSourceList Rows;
    // Every folder SOURCE, spelled as on the command line.
    std::vector<std::string> Folders;
    // A row's Folder as the command line spelled it: "" for the current
    // folder, so that a file's path reads as the build script wrote it.
    std::unordered_map<std::string, std::string> GivenFolders;

    // The row's path as the command line spelled its folder, the name joined
    // on with the separator given.
    std::string GivenPath(std::size_t position, char separator = PathSeparator) const;
};

// The SOURCE arguments in their order, each the way the window's Add All
// would take it after showing it in the source list: a folder as ScanFolder
// lists it, a file as it is. A name already taken is skipped with a warning
// naming both files, and an entry that looks like an image but cannot be
// reached (a dangling link, a link loop, a pipe, a device) with a warning
// naming it. Throws TUsageError for a SOURCE that cannot be reached, a folder
// that cannot be read (its full path too long included), or one that is
// neither a folder nor a plain file. With sizesLater, a folder's files that
// its listing calls plain files get the size UnlistedSize, for a run that
// learns each size as it opens the file.
TSources GatherSources(const std::vector<std::string>& sources, TImageType type,
                       const std::string& currentFolder, const TWarn& warn, bool sizesLater = false);

#pragma once

#include "core/Disk.h"

#include <string>

// Source files, opened only ever for reading and relative to their folder:
// the folder of consecutive rows of one folder is opened once.
class TSourceFolders {
public:
    // Opens a regular file and tells its size and identity as of now.
    // Throws TGlimpakError "Cannot open file PATH" with the system's reason.
    Disk::THandle Open(const std::string& folder, const std::string& name, const std::string& path,
                       Disk::TEntry& entry);
    // Size and identity of a row's file, links followed; false when it cannot
    // be looked up (the run names it when it comes to that file).
    bool Look(const std::string& folder, const std::string& name, Disk::TEntry& entry);

private:
    const Disk::THandle& Folder(const std::string& folder);

    std::string FName;
    Disk::THandle FFolder;
    Disk::TStatus FOpened;
    bool FAny = false;
};

#pragma once

#include "Disk.h"
#include "OutputFile.h"

#include <cstdint>
#include <map>
#include <string>

// The output folder of one run, opened once: every output is created
// relative to it, so a folder renamed or replaced during the run cannot
// split the output. Holding it keeps other runs out of the folder.
class TOutputFolder {
public:
    // Throws "Cannot create file <first chunk>" when the folder cannot be
    // opened, and a message naming the folder when another run holds it.
    explicit TOutputFolder(std::string path);

    const std::string& Path() const { return FPath; }
    std::string PathOf(const std::string& name) const;

    // An existing file a run may replace: its path, and its chunk number (0
    // for the loader text).
    struct TReplaceable {
        std::string Path;
        std::int32_t ChunkNo = 0;
    };
    // The files a run with this many chunks may replace, by identity (links
    // followed): the first chunk, the loader text of that name and every existing chunk
    // up to that number.
    std::map<Disk::TFileId, TReplaceable> Replaceable(std::int32_t chunkCount, const std::string& textName) const;

    // Whether the name holds a file the run may ask to replace.
    bool ExistsForUpdate(const std::string& name) const;
    void Remove(const std::string& name) const;
    // Throws "Cannot create file PATH" unless the name is free.
    void RequireFree(const std::string& name) const;
    // A new, empty file under a free name.
    TOutputFile Create(const std::string& name) const;
    // A new, empty file in place of a regular file of that name; anything
    // else under the name (a link, a pipe, a folder) refuses. Messages name
    // shownName: the name the file will end up under.
    TOutputFile Replace(const std::string& name) const { return Replace(name, name); }
    TOutputFile Replace(const std::string& name, const std::string& shownName) const;
    // Puts a finished file under its final name in one step.
    void Rename(const std::string& from, const std::string& to) const;

private:
    TOutputFile Create(const std::string& name, const std::string& shownName) const;
    [[noreturn]] void CannotCreate(const std::string& name, const Disk::TStatus& status) const;

    std::string FPath;
    Disk::THandle FFolder;
};

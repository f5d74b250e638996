#pragma once

#include "core/AsideFiles.h"
#include "core/ChunkListing.h"
#include "core/Disk.h"
#include "core/FileRow.h"
#include "core/OutputFile.h"
#include "core/RunRows.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The output folder of one run, opened once: every output is created,
// replaced and removed relative to it, so a folder renamed or replaced
// during the run cannot split the output. Holding it keeps other runs out of
// the folder. Old files the run replaces are set aside and removed while it
// goes on; they are all gone when the folder is let go, and those a killed
// run left are removed as the folder is taken.
class TOutputFolder {
public:
    // Who writes into the folder: the chunks' folder belongs to one run at a
    // time; a package folder of the game's source tree is shared by the runs
    // that write other classes into it, in parallel builds too, so it is
    // neither locked nor cleared of what another run set aside; its old
    // files are removed at once, never set aside, so that a killed run
    // leaves no copy of a class where javac would find it.
    enum class TUse { OneRun, Shared };

    // Throws "Cannot create file <first file>" when the folder cannot be
    // opened, and a message naming the folder when another run holds it.
    explicit TOutputFolder(std::string path, TUse use = TUse::OneRun, const std::string& firstFile = {});

    const std::string& Path() const { return FPath; }
    std::string PathOf(const std::string& name) const;
    const Disk::THandle& Handle() const { return FFolder; }

    // An existing file a run may replace: its path, and its chunk number (0
    // for the loader text).
    struct TReplaceable {
        std::string Path;
        std::int32_t ChunkNo = 0;
    };
    // The files a run with this many chunks may replace, by identity (links
    // followed): the first chunk, the loader text of that name and every existing chunk
    // up to that number.
    std::map<Disk::TFileId, TReplaceable> Replaceable(std::int32_t chunkCount,
                                                      const std::string& textName) const;

    // A chunk of an earlier, longer run; Source is the row whose file it is
    // (the same file, or the one a source links to), which keeps it.
    struct TStaleChunk {
        std::int32_t Number = 0;
        // The position of a source that is this file, or links to it.
        std::optional<std::size_t> Source;
    };
    // The regular files named as chunks above lastChunk when the folder was
    // taken, in ascending order.
    std::vector<TStaleChunk> StaleChunks(std::int32_t lastChunk, const TRunRows& sources) const;

    // Whether the name holds a file the run may ask to replace.
    bool ExistsForUpdate(const std::string& name) const;
    // Fails, naming the file and changing nothing, unless the name is free
    // or holds a regular file the run may replace: one it may open for
    // writing, and on Windows one no other program holds open. Every output
    // is checked before the first old file goes.
    void RequireReplaceable(const std::string& name) const;
    // Moves a regular file aside and keeps it there until it is put back
    // under its name or released to be removed while the run goes on;
    // anything else under the name is removed now. Throws "Cannot replace
    // file PATH" with the system's reason when the file cannot be moved;
    // another name that cannot be freed makes the creation that follows fail,
    // and that failure names it.
    void Hold(const std::string& name);
    bool PutBack(const std::string& name) { return FAside.PutBack(name); }
    void Release(const std::string& name) { FAside.Release(name); }
    // Sets a regular file aside, to be removed while the run goes on; leaves
    // anything else alone.
    void ClearLeftover(const std::string& name);
    // Removes a regular file, or sets it aside to be removed while the run
    // goes on where removing keeps the run waiting. Throws "Cannot remove
    // file PATH" with the system's reason.
    void RemoveFile(const std::string& name);
    // Throws "Cannot create file PATH" unless the name is free.
    void RequireFree(const std::string& name) const;
    // A new, empty file under a free name. Messages name shownName: the name
    // the file will end up under.
    TOutputFile Create(const std::string& name) const { return Create(name, name); }
    TOutputFile Create(const std::string& name, const std::string& shownName) const;
    // A new, empty file in place of a regular file of that name; anything
    // else under the name (a link, a pipe, a folder) refuses.
    TOutputFile Replace(const std::string& name);
    // The files set aside are removed from now on, alongside the packing;
    // the run begins them with its second chunk, and a run of one chunk
    // removes its old first chunk and text at its end.
    void BeginRemovals() { FAside.Begin(); }
    // Waits until every file set aside is removed, so that the folder
    // changes no more.
    void FinishRemovals() { FAside.Finish(); }
    // Makes the name's times now, so that make and ninja see the file as new.
    void Touch(const std::string& name) const;

private:
    [[noreturn]] void CannotCreate(const std::string& name, const Disk::TStatus& status) const;

    std::string FPath;
    TUse FUse;
    Disk::THandle FFolder;
    TChunkListing FFound;
    // Last, so that it is gone, every removal done, before the folder is
    // let go.
    TAsideFiles FAside;
};

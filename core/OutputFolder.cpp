#include "core/OutputFolder.h"

#include "core/Error.h"
#include "core/OutputNames.h"
#include "core/Path.h"
#include "core/SourceFile.h"

#include <algorithm>

TOutputFolder::TOutputFolder(std::string path, TUse use, const std::string& firstFile)
    : FPath(std::move(path)), FUse(use), FAside(FFolder)
{
    Disk::WritesPastLimitFail();
    Disk::TStatus opened = Disk::OpenFolder(FPath, FFolder);
    // A folder one may write into but not list is still a place for output;
    // it is not listed then, and locked through a file in it.
    if (opened.Denied())
        opened = Disk::OpenFolderForLookup(FPath, FFolder);
    if (!opened.Ok())
        throw TGlimpakError("Cannot create file " + PathOf(firstFile.empty() ? ChunkName(1) : firstFile),
                            opened.Reason());
    if (use == TUse::Shared)
        return;
    // A file system without locks leaves the folder unlocked rather than
    // unusable.
    if (Disk::LockFolder(FFolder).Busy())
        throw TGlimpakError("Another run is already writing into " + FPath);
    FFound = ListChunks(FFolder);
    // No other run is in the folder now: what is aside was left by one that
    // was killed.
    for (const std::string& name : FFound.Aside)
        FAside.RemoveLeftover(name);
}

std::string TOutputFolder::PathOf(const std::string& name) const
{
    return JoinPath(FPath, name);
}

std::map<Disk::TFileId, TOutputFolder::TReplaceable> TOutputFolder::Replaceable(
    std::int32_t chunkCount, const std::string& textName) const
{
    std::map<Disk::TFileId, TReplaceable> files;
    const auto add = [&](const std::string& name, std::int32_t chunkNo) {
        Disk::TEntry entry;
        if (Disk::StatAt(FFolder, name, true, entry).Ok())
            files.emplace(entry.Id, TReplaceable{PathOf(name), chunkNo});
    };
    add(ChunkName(1), 1);
    add(textName, 0);
    for (auto chunk = FFound.Chunks.lower_bound(2);
         chunk != FFound.Chunks.end() && chunk->first <= chunkCount; ++chunk)
        add(ChunkName(chunk->first), chunk->first);
    return files;
}

std::vector<TOutputFolder::TStaleChunk> TOutputFolder::StaleChunks(std::int32_t lastChunk,
                                                                   const TRunRows& sources) const
{
    std::vector<TStaleChunk> stale;
    std::map<Disk::TFileId, std::size_t> byId;
    for (const std::int32_t number : FFound.StaleAbove(lastChunk)) {
        Disk::TEntry entry;
        if (!Disk::StatAt(FFolder, ChunkName(number), false, entry).Ok() || entry.Kind != Disk::TKind::File)
            continue;
        byId.emplace(entry.Id, stale.size());
        stale.push_back(TStaleChunk{number, std::nullopt});
    }
    if (stale.empty())
        return stale;
    // A source that is such a chunk, or links to one, keeps it: its bytes
    // are the source's.
    TSourceFolders folders;
    for (std::size_t i = 0; i < sources.Count(); ++i) {
        Disk::TEntry entry;
        if (!folders.Look(sources.Folder(i), std::string(sources.Name(i)), entry))
            continue;
        if (const auto match = byId.find(entry.Id); match != byId.end() && !stale[match->second].Source)
            stale[match->second].Source = i;
    }
    return stale;
}

bool TOutputFolder::ExistsForUpdate(const std::string& name) const
{
    return Disk::TryUpdateAt(FFolder, name).Ok();
}

void TOutputFolder::Hold(const std::string& name)
{
    Disk::TEntry entry;
    if (!Disk::StatAt(FFolder, name, false, entry).Ok())
        return;
    if (entry.Kind != Disk::TKind::File) {
        // A name that could not be freed makes the creation that follows
        // fail, and that failure names it.
        Disk::RemoveAt(FFolder, name);
        return;
    }
    // A full or read-only disk says so here, before a later step could
    // blame the old file's name.
    if (const Disk::TStatus aside = FAside.Hold(name); !aside.Ok())
        throw TGlimpakError("Cannot replace file " + PathOf(name), aside.Reason());
}

void TOutputFolder::RequireReplaceable(const std::string& name) const
{
    Disk::TEntry entry;
    if (!Disk::StatAt(FFolder, name, false, entry).Ok())
        return;
    if (entry.Kind == Disk::TKind::Folder)
        CannotCreate(name, Disk::FreeAt(FFolder, name));
    if (entry.Kind != Disk::TKind::File)
        return;
    const Disk::TStatus open = Disk::TryUpdateAt(FFolder, name);
    if (open.InUse())
        throw TGlimpakError("Cannot replace file " + PathOf(name), open.Reason());
    if (!open.Ok())
        CannotCreate(name, open);
}

void TOutputFolder::ClearLeftover(const std::string& name)
{
    Disk::TEntry entry;
    if (!Disk::StatAt(FFolder, name, false, entry).Ok() || entry.Kind != Disk::TKind::File)
        return;
    if (FUse == TUse::OneRun)
        FAside.SetAside(name);
    else
        Disk::RemoveAt(FFolder, name);
}

void TOutputFolder::RemoveFile(const std::string& name)
{
    Disk::TEntry entry;
    if (!Disk::StatAt(FFolder, name, false, entry).Ok() || entry.Kind != Disk::TKind::File)
        return;
    if (const Disk::TStatus removed = FAside.Remove(name); !removed.Ok() && !removed.NotFound())
        throw TGlimpakError("Cannot remove file " + PathOf(name), removed.Reason());
}

void TOutputFolder::RequireFree(const std::string& name) const
{
    if (const Disk::TStatus free = Disk::FreeAt(FFolder, name); !free.Ok())
        CannotCreate(name, free);
}

TOutputFile TOutputFolder::Create(const std::string& name, const std::string& shownName) const
{
    Disk::THandle file;
    if (const Disk::TStatus created = Disk::CreateAt(FFolder, name, file); !created.Ok())
        CannotCreate(shownName, created);
    return TOutputFile(std::move(file), PathOf(shownName));
}

TOutputFile TOutputFolder::Replace(const std::string& name)
{
    // Removed and created anew rather than truncated: closing a truncated
    // file makes some file systems (ext4) write it out at once; and where
    // freeing the old file's blocks keeps the run waiting, that is done
    // while the run goes on.
    Disk::TEntry entry;
    if (Disk::StatAt(FFolder, name, false, entry).Ok() && entry.Kind == Disk::TKind::File)
        FAside.Remove(name);
    return Create(name);
}

void TOutputFolder::Touch(const std::string& name) const
{
    Disk::TouchAt(FFolder, name);
}

void TOutputFolder::CannotCreate(const std::string& name, const Disk::TStatus& status) const
{
    throw TGlimpakError("Cannot create file " + PathOf(name), status.Reason());
}

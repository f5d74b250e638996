#include "OutputFolder.h"

#include "Error.h"
#include "OutputNames.h"
#include "Path.h"

#include <cstdint>
#include <string_view>

namespace {

// The number of a chunk name exactly as ChunkName writes it; 0 for any other
// name.
std::int32_t ChunkNumberOf(std::string_view name)
{
    constexpr std::string_view prefix = "MixImage_";
    if (!name.starts_with(prefix))
        return 0;
    std::int64_t number = 0;
    for (std::size_t i = prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        if ((number = number * 10 + (name[i] - '0')) > INT32_MAX)
            return 0;
    if (number == 0 || ChunkName(static_cast<std::int32_t>(number)) != name)
        return 0;
    return static_cast<std::int32_t>(number);
}

} // namespace

TOutputFolder::TOutputFolder(std::string path) : FPath(std::move(path))
{
    Disk::TStatus opened = Disk::OpenFolder(FPath, FFolder);
    // A folder one may write into but not list is still a place for output;
    // it is neither listed nor locked then.
    if (opened.Denied())
        opened = Disk::OpenFolderForLookup(FPath, FFolder);
    if (!opened.Ok())
        throw TGlimpakError("Cannot create file " + PathOf(ChunkName(1)), opened.Reason());
    // A file system without locks leaves the folder unlocked rather than
    // unusable.
    if (Disk::LockFolder(FFolder).Busy())
        throw TGlimpakError("Another run is already writing into " + FPath);
}

std::string TOutputFolder::PathOf(const std::string& name) const
{
    return JoinPath(FPath, name);
}

std::map<Disk::TFileId, TOutputFolder::TReplaceable> TOutputFolder::Replaceable(std::int32_t chunkCount, const std::string& textName) const
{
    std::map<Disk::TFileId, TReplaceable> files;
    const auto add = [&](const std::string& name, std::int32_t chunkNo) {
        Disk::TEntry entry;
        if (Disk::StatAt(FFolder, name, true, entry).Ok())
            files.emplace(entry.Id, TReplaceable{PathOf(name), chunkNo});
    };
    add(ChunkName(1), 1);
    add(textName, 0);
    Disk::TListing listing;
    if (chunkCount < 2 || !listing.Open(FFolder).Ok())
        return files;
    const char* name = nullptr;
    Disk::TKind kind = Disk::TKind::Unknown;
    while (listing.Next(name, kind)) {
        const std::int32_t number = ChunkNumberOf(name);
        if (number >= 2 && number <= chunkCount)
            add(name, number);
    }
    return files;
}

bool TOutputFolder::ExistsForUpdate(const std::string& name) const
{
    return Disk::TryUpdateAt(FFolder, name).Ok();
}

void TOutputFolder::Remove(const std::string& name) const
{
    // The result is left alone on purpose: a file that could not be removed
    // makes the creation that follows fail, and that failure names it.
    Disk::RemoveAt(FFolder, name);
}

void TOutputFolder::RequireFree(const std::string& name) const
{
    if (const Disk::TStatus free = Disk::FreeAt(FFolder, name); !free.Ok())
        CannotCreate(name, free);
}

TOutputFile TOutputFolder::Create(const std::string& name) const
{
    return Create(name, name);
}

TOutputFile TOutputFolder::Create(const std::string& name, const std::string& shownName) const
{
    Disk::THandle file;
    if (const Disk::TStatus created = Disk::CreateAt(FFolder, name, file); !created.Ok())
        CannotCreate(shownName, created);
    return TOutputFile(std::move(file), PathOf(shownName));
}

TOutputFile TOutputFolder::Replace(const std::string& name, const std::string& shownName) const
{
    // Removed and created anew rather than truncated: closing a truncated
    // file makes some file systems (ext4) write it out at once.
    Disk::TEntry entry;
    if (Disk::StatAt(FFolder, name, false, entry).Ok() && entry.Kind == Disk::TKind::File)
        Remove(name);
    return Create(name, shownName);
}

void TOutputFolder::Rename(const std::string& from, const std::string& to) const
{
    if (const Disk::TStatus renamed = Disk::RenameAt(FFolder, from, to); !renamed.Ok())
        CannotCreate(to, renamed);
}

void TOutputFolder::CannotCreate(const std::string& name, const Disk::TStatus& status) const
{
    throw TGlimpakError("Cannot create file " + PathOf(name), status.Reason());
}

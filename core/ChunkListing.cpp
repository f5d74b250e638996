/*
 * Reads a folder once and sorts its names into set-aside entries and numbered chunks, from which
 * StaleAbove then picks the regular files past a given number; other names are passed over.
 */
#include "core/ChunkListing.h"

#include "core/OutputNames.h"

#include <string_view>

std::vector<std::int32_t> TChunkListing::StaleAbove(std::int32_t lastChunk) const
{
    std::vector<std::int32_t> numbers;
    // upper_bound skips lastChunk itself: with files 1 to 4 and 11, a lastChunk of 2 gives 3, 4
    // and 11.
    for (auto chunk = Chunks.upper_bound(lastChunk); chunk != Chunks.end(); ++chunk)
        if (chunk->second == Disk::TKind::File)
            numbers.push_back(chunk->first);
    return numbers;
}

TChunkListing ListChunks(const Disk::THandle& folder)
{
    TChunkListing found;
    Disk::TListing listing;
    if (!listing.Open(folder).Ok())
        return found;
    const char* name = nullptr;
    Disk::TKind kind = Disk::TKind::Unknown;
    while (listing.Next(name, kind)) {
        const std::string_view listed = name;
        if (listed.starts_with(AsidePrefix)) {
            found.Aside.emplace_back(listed);
            continue;
        }
        const std::int32_t number = ChunkNumber(listed);
        if (number == 0)
            continue;
        Disk::TEntry entry;
        // Some file systems do not tell the kind in the listing.
        if (kind == Disk::TKind::Unknown && Disk::StatAt(folder, name, false, entry).Ok())
            kind = entry.Kind;
        // If the stat fails too, the kind stays Unknown and StaleAbove leaves the entry out.
        found.Chunks.emplace(number, kind);
    }
    return found;
}

TChunkListing ListChunks(const std::string& folderPath)
{
    Disk::THandle folder;
    if (!Disk::OpenFolder(folderPath, folder).Ok())
        return {};
    return ListChunks(folder);
}

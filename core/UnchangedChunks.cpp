#include "core/UnchangedChunks.h"

#include "core/Error.h"
#include "core/FileComparison.h"
#include "core/OutputNames.h"
#include "core/Path.h"

#include <memory>
#include <new>
#include <string>

namespace {

constexpr std::size_t Block = std::size_t{256} << 10;

// Puts the source's bytes into the comparison; false when it cannot be read
// whole at the size it was opened with.
bool PutSource(const Disk::THandle& source, std::int64_t size, char* buffer, TFileComparison& comparison,
               const TUnchangedChunks::TBetweenBlocks& betweenBlocks)
{
    std::int64_t left = size;
    while (left > 0 && comparison.Matching()) {
        betweenBlocks();
        std::size_t got = 0;
        const auto asked = static_cast<std::size_t>(std::min<std::int64_t>(left, Block));
        if (!Disk::Read(source, buffer, asked, got).Ok() || got == 0)
            return false;
        comparison.Put(buffer, got);
        left -= static_cast<std::int64_t>(got);
    }
    return true;
}

} // namespace

TUnchangedChunks::TUnchangedChunks(const TRunRows& rows, const std::vector<Disk::TEntry>& entries,
                                   std::int64_t limit, const Disk::THandle& output, TSourceFolders& sources,
                                   const TBetweenBlocks& betweenBlocks)
    : FEntries(entries)
{
    std::vector<std::int64_t> lengths;
    for (const Disk::TEntry& entry : entries)
        lengths.push_back(entry.Size);
    const TChunkPlan plan = PlanChunks(lengths, limit);
    std::size_t row = 0;
    for (std::size_t chunk = 0; chunk < plan.ChunkLengths.size(); ++chunk) {
        const auto chunkNo = static_cast<std::int32_t>(chunk + 1);
        Disk::TEntry old;
        // Only an old chunk of the right length is worth reading.
        const bool candidate = Disk::StatAt(output, ChunkName(chunkNo), false, old).Ok() &&
                               old.Kind == Disk::TKind::File && old.Size == plan.ChunkLengths[chunk];
        FUnchanged.push_back(candidate && Matches(rows, plan, chunkNo, row, output, sources, betweenBlocks));
        while (row < plan.Files.size() && plan.Files[row].Chunk == chunkNo)
            ++row;
    }
}

bool TUnchangedChunks::Unchanged(std::int32_t chunkNo) const
{
    return chunkNo >= 1 && static_cast<std::size_t>(chunkNo) <= FUnchanged.size() && FUnchanged[chunkNo - 1];
}

bool TUnchangedChunks::Matches(const TRunRows& rows, const TChunkPlan& plan, std::int32_t chunkNo,
                               std::size_t firstRow, const Disk::THandle& output, TSourceFolders& sources,
                               const TBetweenBlocks& betweenBlocks) const
{
    TFileComparison comparison = CompareWithFileAt(output, ChunkName(chunkNo));
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[Block]);
    if (!buffer)
        return false;
    for (std::size_t row = firstRow; row < plan.Files.size() && plan.Files[row].Chunk == chunkNo; ++row) {
        const std::string name(rows.Name(row));
        Disk::TEntry entry;
        Disk::THandle source;
        try {
            source = sources.Open(rows.Folder(row), name, JoinPath(rows.Folder(row), name), entry);
        } catch (const TGlimpakError&) {
            // The run names a source it cannot open when it comes to it.
            return false;
        }
        if (Disk::Differs(FEntries[row], entry) ||
            !PutSource(source, entry.Size, buffer.get(), comparison, betweenBlocks))
            return false;
    }
    return comparison.Same();
}

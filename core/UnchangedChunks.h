#pragma once

#include "core/ChunkPlan.h"
#include "core/Disk.h"
#include "core/FileComparison.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Which chunks a run leaves as they are: those whose old file holds exactly
// the bytes the run would write, so that a build sees no change in them. The
// sources are compared with the old chunks, as the checks before the run
// open them in order, before anything is written. The run then only looks
// at the files of a chunk it leaves, and takes their first bytes from here;
// a source that changed since it was compared fails the run as a source
// that changes while it is packed does.
class TUnchangedChunks {
public:
    // Called before every block read; throws to stop the comparison.
    using TBetweenBlocks = std::function<void()>;

    // Nothing is unchanged until rows are added.
    TUnchangedChunks() = default;
    explicit TUnchangedChunks(const Disk::THandle& output);

    // The next row's file, open at its start, with where the chunk rule puts
    // it.
    void Add(const Disk::THandle& source, const Disk::TEntry& entry, const TPlacement& placed,
             const TBetweenBlocks& betweenBlocks);
    // After the last row.
    void Finish();

    bool Unchanged(std::int32_t chunkNo) const;
    // Whether the row's file goes into a chunk left as it is.
    bool Kept(std::size_t row) const { return Unchanged(ChunkOf(row)); }
    // The chunk a kept row's file goes into; 0 for any other row.
    std::int32_t ChunkOf(std::size_t row) const
    {
        return row < FChunkOf.size() && Unchanged(FChunkOf[row]) ? FChunkOf[row] : 0;
    }
    // Whether the row's file differs now from what was compared.
    bool Changed(std::size_t row, const Disk::TEntry& now) const;
    // The first bytes of a kept row's file.
    std::string_view Head(std::size_t row) const;

private:
    // What tells a file rewritten since: its size and times.
    struct TStamp {
        std::int64_t Size = 0;
        Disk::TTime Modified;
        Disk::TTime Changed;
    };

    void EndChunk();

    const Disk::THandle* FOutput = nullptr;
    std::vector<bool> FUnchanged; // [0] is chunk 1
    std::vector<TStamp> FStamps;
    std::vector<std::int32_t> FChunkOf;
    // Each row's first bytes, in a slot of the same length.
    std::string FHeads;
    std::unique_ptr<TFileComparison> FChunk;
    std::unique_ptr<char[]> FBuffer;
};

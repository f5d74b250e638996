#pragma once

#include "core/ChunkPlan.h"
#include "core/Disk.h"
#include "core/FileComparison.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Which chunks a run leaves as they are: those whose old file holds exactly
// the bytes the run would write, so that a build sees no change in them. The
// sources are compared with the old chunks, as the checks before the run
// open them in order, before anything is written; a source that changes
// after that fails the run as a source that changes while it is packed does.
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
    // The row's file as it was compared.
    const Disk::TEntry& Compared(std::size_t row) const { return FEntries[row]; }

private:
    void EndChunk();

    const Disk::THandle* FOutput = nullptr;
    std::vector<bool> FUnchanged; // [0] is chunk 1
    std::vector<Disk::TEntry> FEntries;
    std::unique_ptr<TFileComparison> FChunk;
    std::unique_ptr<char[]> FBuffer;
};

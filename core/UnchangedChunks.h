#pragma once

#include "core/ChunkPlan.h"
#include "core/Disk.h"
#include "core/RunRows.h"
#include "core/SourceFile.h"

#include <cstdint>
#include <functional>
#include <vector>

// Which chunks a run leaves as they are: those whose old file holds exactly
// the bytes the run would write, so that a build sees no change in them. The
// sources are read and compared with the old chunks before anything is
// written; a source that changes after that fails the run as a source that
// changes while it is packed does.
class TUnchangedChunks {
public:
    TUnchangedChunks() = default;
    // Called before every block read; throws to stop the comparison.
    using TBetweenBlocks = std::function<void()>;

    // entries are the rows' files as opened before the run, in row order.
    TUnchangedChunks(const TRunRows& rows, const std::vector<Disk::TEntry>& entries, std::int64_t limit,
                     const Disk::THandle& output, TSourceFolders& sources,
                     const TBetweenBlocks& betweenBlocks);

    bool Unchanged(std::int32_t chunkNo) const;
    // The row's file as it was compared.
    const Disk::TEntry& Compared(std::size_t row) const { return FEntries[row]; }

private:
    bool Matches(const TRunRows& rows, const TChunkPlan& plan, std::int32_t chunkNo, std::size_t firstRow,
                 const Disk::THandle& output, TSourceFolders& sources,
                 const TBetweenBlocks& betweenBlocks) const;

    std::vector<bool> FUnchanged; // [0] is chunk 1
    std::vector<Disk::TEntry> FEntries;
};

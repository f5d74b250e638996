/*
 * Places files one after another in chunks from a running total; PlanChunks feeds TChunker a list
 * of lengths to plan a whole run.
 */
#include "core/ChunkPlan.h"

std::int64_t ChunkLimit(std::int32_t kilobytes)
{
    // Widened first, since 2147483647 * 1024 does not fit in 32 bits.
    return std::int64_t{kilobytes} * 1024;
}

TPlacement TChunker::Place(std::int64_t length, std::int64_t limit)
{
    FClosedLength = FRunningTotal;
    FRunningTotal += length;
    // With a limit of 1024, 600 then 500 bytes make 1100: chunk 2 opens at offset 0 and the closed
    // length is 600.
    FOpened = limit < FRunningTotal;
    if (FOpened) {
        ++FChunkNo;
        FRunningTotal = length;
    }
    return TPlacement{FChunkNo, FRunningTotal - length, length};
}

TChunkPlan PlanChunks(const std::vector<std::int64_t>& lengths, std::int64_t limit)
{
    TChunkPlan plan;
    plan.ChunkLengths.push_back(0);
    TChunker chunker;
    for (const std::int64_t length : lengths) {
        const TPlacement placed = chunker.Place(length, limit);
        if (chunker.OpenedChunk())
            plan.ChunkLengths.push_back(0);
        plan.ChunkLengths.back() += length;
        plan.Files.push_back(placed);
    }
    return plan;
}

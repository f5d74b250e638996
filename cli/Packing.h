#pragma once

#include "ChunkPlan.h"
#include "RunRows.h"

#include <cstdint>
#include <string>
#include <vector>

// Where every file of a run goes, planned or done: what --plan shows and
// --manifest records.
struct TPacking {
    const TRunRows& Rows; // row i went, or goes, to Chunks.Files[i]
    TChunkPlan Chunks;
    std::int32_t ChunkSize = 0; // in kilobytes, as given
    std::string OutputFolder;
    // Chunk files of an earlier, longer run that stay beside this one.
    std::vector<std::int32_t> StaleChunks;
};

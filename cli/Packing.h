#pragma once

#include "core/ChunkPlan.h"
#include "core/OutputNames.h"
#include "cli/PackCost.h"
#include "core/RunRows.h"

#include <cstdint>
#include <functional>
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
    // As the command line spelled them: the output folder ("." for the
    // current one), an output's path in it and a row's source.
    std::string GivenOutputFolder = ".";
    std::function<std::string(const std::string& name)> GivenOutputPath = {};
    std::function<std::string(std::size_t position)> GivenSource = {};
    std::string LoaderName = TextFileName; // the loader source's file name
    std::string GivenLoaderPath = {};      // as the command line spelled its folder
    // Every file the run writes, as --list-outputs prints them.
    std::vector<std::string> Outputs = {};
    bool LoaderIsClass = false;      // which spells its identifiers (TClassIdentifiers)
    const TPackCost* Cost = nullptr; // what it costs on the phone, when measured
};

#pragma once

#include "core/FileRow.h"
#include "core/LoaderOptions.h"
#include "core/RunHost.h"
#include "core/RunRows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TOutputFolder;

// What a run did, for callers that report it.
struct TRunSummary {
    bool Refused = false; // an overwrite was refused; nothing was written
    std::int32_t Files = 0;
    std::int32_t Chunks = 0;
    std::int64_t Bytes = 0;
};

// Packs the rows, in their order, into "MixImage_<n>.dat" chunk files in the
// output folder, starting a new chunk whenever the current one would grow past
// the chunk size, and writes the Java loader text "MixImageText.txt" beside
// them, or the class the loader options name: beside them too, or into its
// package's folder under their ClassRoot, which must exist; other runs may
// write other classes there meanwhile. One run at a time writes into an
// output folder. A run refuses, changing
// nothing, when a source is one of the files it would replace.
// Failures throw TGlimpakError with the message the user sees and the
// system's reason; the host hears RunFailed first, FinishRun is not called,
// the files the run opened are closed and no loader text is left behind
// (the chunks written so far stay).
class TPackRun {
public:
    // Work on the output folder once the loader text is written, while the
    // run still holds the folder: nothing it writes or removes can meet
    // another run's. A failure there fails the run.
    using TWhileHeld = std::function<void(TOutputFolder& output, const TRunSummary& summary)>;

    TRunSummary Execute(const TRunRows& rows, const std::string& outputFolder,
                        const std::string& chunkSizeText, TRunHost& host, const TLoaderOptions& loader = {},
                        const TWhileHeld& whileHeld = {});
    TRunSummary Execute(const std::vector<TFileRow>& rows, const std::string& outputFolder,
                        const std::string& chunkSizeText, TRunHost& host, const TLoaderOptions& loader = {},
                        const TWhileHeld& whileHeld = {})
    {
        return Execute(TFileRowRuns(rows), outputFolder, chunkSizeText, host, loader, whileHeld);
    }
};

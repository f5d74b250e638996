#pragma once

#include "core/ChunkPlan.h"
#include "core/Finding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a packing run needs from whoever started it: the window, or the
// command line.
class TRunHost {
public:
    virtual ~TRunHost() = default;

    // Progress at 0, keep-running set.
    virtual void StartRun() = 0;
    // Returns once the user has seen the message.
    virtual void ShowWarning(const std::string& message, const std::string& caption) = 0;
    // True only for an explicit yes.
    virtual bool ConfirmOverwrite(const std::string& message) = 0;
    // Called before each file; pending events are handled here, which is
    // where a cancel takes effect.
    virtual void BeginFile() = 0;
    virtual bool KeepRunning() = 0;
    virtual void ReportProgress(int percent) = 0;
    // Back to idle; announces completion when the list was not empty.
    virtual void FinishRun(bool listWasFilled) = 0;

    // Called while a failure unwinds, before the exception leaves the run:
    // the windows or the terminal go back to rest, so that no host needs a
    // try/catch of its own.
    virtual void RunFailed() = 0;

    // Each file once the chunk rule has placed it, before any of it is
    // copied: for hosts that learn the sizes from the run.
    virtual void FilePlaced(const std::string& /*path*/, const TPlacement& /*placed*/) {}
    // Each file once it is in its chunk, with its size and first
    // ImageHeadLength bytes (fewer when it is shorter), before FilePacked:
    // for hosts that check the images as the run reads them.
    virtual void FileRead(const std::string& /*path*/, const std::string& /*name*/, std::int64_t /*size*/,
                          std::string_view /*head*/)
    {
    }
    // Each file once it is in its chunk; for hosts that show bytes.
    virtual void FilePacked(std::int64_t /*length*/) {}
    // What the run noticed about a file as it packed it (one larger than the
    // chunk size); the file is packed all the same.
    virtual void FileNoticed(const std::string& /*path*/, const TFinding& /*finding*/) {}
    // Polled between the blocks of one file: true stops the run at once, in
    // the middle of a file, with TRunAborted.
    virtual bool AbortRequested() { return false; }
    // Asked before each file is copied, with its size: true while the host
    // wants every byte the chunks get, through ChunkWritten (in the order
    // written, chunk by chunk). Once false it is neither asked again nor
    // given more. A file watched goes through memory, where its bytes are in
    // hand, rather than being copied inside the kernel.
    virtual bool WatchesChunks(std::int64_t /*nextSize*/) { return false; }
    virtual void ChunkWritten(std::int32_t /*chunk*/, const char* /*bytes*/, std::size_t /*length*/) {}
};

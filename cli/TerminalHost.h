#pragma once

#include "cli/ChunkDeflater.h"
#include "cli/ProgressBar.h"
#include "core/RunHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <optional>
#include <vector>

// The run host of the command line: questions go to the terminal when there
// is one (and are answered no when there is not, unless --yes answered them
// beforehand), progress goes to standard error when that is a terminal, and
// SIGINT, SIGTERM and SIGHUP take the place of the window's Cancel button (a
// second one aborts the run in the middle of a file).
class TTerminalHost : public TRunHost {
public:
    TTerminalHost(bool yes, bool quiet, std::int64_t fileCount);

    void StartRun() override;
    void ShowWarning(const std::string& message, const std::string& caption) override;
    bool ConfirmOverwrite(const std::string& message) override;
    void BeginFile() override {}
    bool KeepRunning() override;
    void ReportProgress(int percent) override;
    void FinishRun(bool listWasFilled) override;
    void RunFailed() override;
    void FilePacked(std::int64_t length) override;
    // Passed on as "PATH: TEXT" to the notice sink, when one is set.
    void FileNoticed(const std::string& path, const TFinding& finding) override;
    void SetNoticeSink(std::function<void(const std::string&)> sink) { FNoticeSink = std::move(sink); }
    // Passed on to the head sink, when one is set.
    void FileRead(const std::string& path, const std::string& name, std::int64_t size,
                  std::string_view head) override;
    using THeadSink = std::function<void(const std::string& path, const std::string& name, std::int64_t size,
                                         std::string_view head)>;
    void SetHeadSink(THeadSink sink) { FHeadSink = std::move(sink); }
    // Passed on to the placement sink, when one is set.
    void FilePlaced(const std::string& path, const TPlacement& placed) override;
    using TPlacementSink = std::function<void(const std::string& path, const TPlacement& placed)>;
    void SetPlacementSink(TPlacementSink sink) { FPlacementSink = std::move(sink); }
    bool AbortRequested() override;
    // The chunks' bytes go to the deflater, when one is set, while it wants them.
    void SetDeflater(TChunkDeflater* deflater) { FDeflater = deflater; }
    bool WatchesChunks(std::int64_t nextSize) override
    {
        return FDeflater != nullptr && FDeflater->Wants(nextSize);
    }
    void ChunkWritten(std::int32_t chunk, const char* bytes, std::size_t length) override
    {
        FDeflater->Add(chunk, bytes, length);
    }

    // Ends the progress line, also when the run stopped on a failure.
    void EndProgress();
    // The length of every file packed, in order, from the run itself.
    const std::vector<std::int64_t>& PackedLengths() const { return FPackedLengths; }

private:
    bool FYes;
    bool FHasTerminal;
    std::optional<TProgressBar> FProgress;
    std::int64_t FBytes = 0;
    std::vector<std::int64_t> FPackedLengths;
    std::function<void(const std::string&)> FNoticeSink;
    THeadSink FHeadSink;
    TPlacementSink FPlacementSink;
    TChunkDeflater* FDeflater = nullptr;
};

// The English line printed beside the engine's Korean warning for an empty
// list.
inline constexpr const char* EmptyListExplanation = "no files to pack";

#pragma once

#include "ProgressBar.h"
#include "RunHost.h"

#include <cstdint>
#include <optional>

// The run host of the command line: questions go to the terminal when there
// is one (and are answered no when there is not, unless --yes answered them
// beforehand), progress goes to standard error when that is a terminal, and
// Ctrl-C takes the place of the window's Cancel button.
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

    // Ends the progress line, also when the run stopped on a failure.
    void EndProgress();
    std::int64_t FilesDone() const { return FFilesDone; }

private:
    bool FYes;
    bool FHasTerminal;
    std::optional<TProgressBar> FProgress;
    std::int64_t FFilesDone = 0;
    std::int64_t FBytes = 0;
};

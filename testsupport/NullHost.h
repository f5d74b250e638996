#pragma once

#include "core/RunHost.h"

// A run host that shows nothing and asks nobody: every question is answered
// No, and the run is never cancelled.
class TNullHost : public TRunHost {
public:
    void StartRun() override {}
    void ShowWarning(const std::string&, const std::string&) override {}
    bool ConfirmOverwrite(const std::string&) override { return false; }
    void BeginFile() override {}
    bool KeepRunning() override { return true; }
    void ReportProgress(int) override {}
    void FinishRun(bool) override {}
    void RunFailed() override {}
};

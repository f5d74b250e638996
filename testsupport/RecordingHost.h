#pragma once

#include "core/RunHost.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A run host for the engine's tests: records what the run asks of it and
// answers from a script, the way the window and the command line would.
class TRecordingHost : public TRunHost {
public:
    std::vector<std::string> Log;
    std::deque<bool> Answers;             // for ConfirmOverwrite, in order; No when exhausted
    int CancelAtFile = 0;                 // the BeginFile at which the user presses Cancel
    std::function<void(int)> OnBeginFile; // something the user or the system does meanwhile
    std::vector<int> Progress;
    int AbortAfterPolls = -1; // AbortRequested turns true after this many polls; never when negative
    std::function<void(int file, int poll)> OnPoll; // something done between the blocks of a file
    std::function<void()> OnFinishRun;              // something done while the end is announced
    std::vector<std::string> Noticed;               // "path: finding" for each FileNoticed

    void StartRun() override
    {
        Log.push_back("StartRun");
        FKeep = true;
    }
    void ShowWarning(const std::string& message, const std::string& caption) override
    {
        Log.push_back("Warning[" + caption + "]" + message);
    }
    bool ConfirmOverwrite(const std::string& message) override
    {
        Log.push_back("Confirm:" + message);
        const bool yes = !Answers.empty() && Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        return yes;
    }
    void BeginFile() override
    {
        Log.push_back("BeginFile");
        FPollsInFile = 0;
        if (++FFiles == CancelAtFile)
            FKeep = false;
        if (OnBeginFile)
            OnBeginFile(FFiles);
    }
    bool KeepRunning() override { return FKeep; }
    void ReportProgress(int percent) override { Progress.push_back(percent); }
    void FinishRun(bool listWasFilled) override
    {
        Log.push_back(listWasFilled ? "FinishRun(filled)" : "FinishRun(empty)");
        if (OnFinishRun)
            OnFinishRun();
    }
    void RunFailed() override { Log.push_back("RunFailed"); }
    bool AbortRequested() override
    {
        ++FPolls;
        if (OnPoll)
            OnPoll(FFiles, ++FPollsInFile);
        return AbortAfterPolls >= 0 && FPolls > AbortAfterPolls;
    }
    void FileNoticed(const std::string& path, const TFinding& finding) override
    {
        Noticed.push_back(path + ": " + finding.Text);
    }
    bool Finished() const { return !Log.empty() && Log.back().rfind("FinishRun", 0) == 0; }

private:
    bool FKeep = false;
    int FFiles = 0;
    int FPolls = 0;
    int FPollsInFile = 0;
};

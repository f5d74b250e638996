#include "TerminalHost.h"

#include "Diagnostics.h"
#include "Interrupt.h"
#include "TerminalQuestion.h"

#include <algorithm>
#include <unistd.h>

TTerminalHost::TTerminalHost(bool yes, bool quiet, std::int64_t fileCount)
    : FYes(yes), FHasTerminal(HasTerminal())
{
    if (!quiet && isatty(STDERR_FILENO))
        FProgress.emplace(fileCount);
}

void TTerminalHost::StartRun()
{
    FFilesDone = 0;
    FBytes = 0;
}

void TTerminalHost::ShowWarning(const std::string& message, const std::string& /*caption*/)
{
    PrintError(message);
}

bool TTerminalHost::ConfirmOverwrite(const std::string& message)
{
    if (FYes)
        return true;
    if (FHasTerminal)
        return AskYesNo(message);
    std::string question = message;
    std::replace(question.begin(), question.end(), '\n', ' ');
    PrintError("not replacing an existing file without a terminal to ask on (--yes replaces it): " +
               question);
    return false;
}

bool TTerminalHost::KeepRunning()
{
    return !Interrupted();
}

void TTerminalHost::FilePacked(std::int64_t length)
{
    ++FFilesDone;
    FBytes += length;
}

void TTerminalHost::ReportProgress(int percent)
{
    if (FProgress)
        FProgress->Show(percent, FFilesDone, FBytes);
}

void TTerminalHost::FinishRun(bool /*listWasFilled*/)
{
    EndProgress();
}

void TTerminalHost::RunFailed()
{
    EndProgress();
}

void TTerminalHost::EndProgress()
{
    if (FProgress)
        FProgress->End();
}

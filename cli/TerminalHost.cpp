/*
 * Answers a packing run's calls on the command line: warnings and questions go to the terminal,
 * file events to optional sinks, progress to a bar. StartRun clears the byte total and the list of
 * lengths, FilePacked adds to both, and ReportProgress shows them, so a file counts in the bar
 * only after FilePacked. FileNoticed, FinishRun and RunFailed each end the bar's line.
 */
#include "cli/TerminalHost.h"

#include "cli/Diagnostics.h"
#include "core/Disk.h"
#include "core/EngineTexts.h"
#include "cli/Interrupt.h"
#include "core/PrintableText.h"
#include "cli/TerminalQuestion.h"

#include <algorithm>
#include <optional>

namespace {

// The path inside the engine's overwrite question, found by where
// OverwriteQuestion puts it.
std::optional<std::string> QuestionPath(const std::string& message)
{
    const std::string empty = OverwriteQuestion("");
    // A marker byte in place of the path shows how much fixed text comes before it. If the fixed
    // text were 10 bytes with 4 before the path, a 15-byte message would hold a 5-byte path at
    // offset 4.
    const std::size_t before = OverwriteQuestion(std::string(1, '\x01')).find('\x01');
    // The size test must come first: on a shorter message the subtraction in the last compare
    // could wrap around, or the two fixed parts could overlap.
    if (message.size() < empty.size() || message.compare(0, before, empty, 0, before) != 0 ||
        message.compare(message.size() - (empty.size() - before), std::string::npos, empty, before) != 0)
        return std::nullopt;
    return message.substr(before, message.size() - empty.size());
}

// The Korean question with its path made safe to show, and an English line
// under it.
std::string TerminalQuestion(const std::string& message)
{
    const std::optional<std::string> path = QuestionPath(message);
    if (!path)
        return PrintableText(message);
    const std::string shown = PrintableText(*path);
    return OverwriteQuestion(shown) + "\nReplace the existing file " + shown + "?";
}

} // namespace

TTerminalHost::TTerminalHost(bool yes, bool quiet, std::int64_t fileCount)
    : FYes(yes), FHasTerminal(HasTerminal())
{
    // When this is skipped FProgress stays empty, and ReportProgress and EndProgress do nothing.
    if (!quiet && Disk::IsConsole(Disk::TStream::Error))
        FProgress.emplace(fileCount);
}

void TTerminalHost::StartRun()
{
    FBytes = 0;
    FPackedLengths.clear();
}

void TTerminalHost::ShowWarning(const std::string& message, const std::string& /*caption*/)
{
    PrintError(message);
    if (message == EmptyListWarning)
        PrintError(EmptyListExplanation);
}

bool TTerminalHost::ConfirmOverwrite(const std::string& message)
{
    // The yes option is tested before the terminal, so it also holds in a run with no one to ask.
    if (FYes)
        return true;
    if (FHasTerminal)
        return AskYesNo(TerminalQuestion(message));
    std::string question = message;
    // The question's line breaks become spaces so that the refusal reads as one line.
    std::replace(question.begin(), question.end(), '\n', ' ');
    PrintError("not replacing an existing file without a terminal to ask on (--yes replaces it): " +
               question);
    return false;
}

bool TTerminalHost::KeepRunning()
{
    return !Interrupted();
}

bool TTerminalHost::AbortRequested()
{
    return AbortWanted();
}

void TTerminalHost::FilePacked(std::int64_t length)
{
    FPackedLengths.push_back(length);
    FBytes += length;
}

void TTerminalHost::FileNoticed(const std::string& path, const TFinding& finding)
{
    // The warning gets a line of its own; the bar goes on below it.
    EndProgress();
    if (FNoticeSink)
        FNoticeSink(path + ": " + finding.Text);
}

void TTerminalHost::FileRead(const std::string& path, const std::string& name, std::int64_t size,
                             std::string_view head)
{
    // Calling an empty std::function throws, hence the test before each sink.
    if (FHeadSink)
        FHeadSink(path, name, size, head);
}

void TTerminalHost::FilePlaced(const std::string& path, const TPlacement& placed)
{
    if (FPlacementSink)
        FPlacementSink(path, placed);
}

void TTerminalHost::ReportProgress(int percent)
{
    if (FProgress)
        FProgress->Show(percent, static_cast<std::int64_t>(FPackedLengths.size()), FBytes);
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

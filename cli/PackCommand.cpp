#include "PackCommand.h"

#include "Diagnostics.h"
#include "EngineTexts.h"
#include "Error.h"
#include "ExitStatus.h"
#include "IntegerText.h"
#include "Interrupt.h"
#include "JavaWarnings.h"
#include "PackOptions.h"
#include "PackRun.h"
#include "SourceRows.h"
#include "TerminalHost.h"
#include "UsageError.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

std::string CurrentFolder()
{
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw TGlimpakError(std::string("cannot tell the current folder: ") + std::strerror(errno));
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string Counted(std::int64_t count, const std::string& singular, const std::string& plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string SummaryLine(const TRunSummary& summary, const std::string& outputFolder)
{
    return "packed " + Counted(summary.Files, "file", "files") + " into " +
           Counted(summary.Chunks, "chunk", "chunks") + ", " +
           Counted(summary.Bytes, "byte", "bytes") + ", in " + outputFolder;
}

int Pack(const TPackOptions& options)
{
    const std::string currentFolder = CurrentFolder();
    const TWarn warn = options.Quiet ? TWarn([](const std::string&) {}) : TWarn(PrintWarning);

    TFileLists lists;
    AddSources(options.Sources, options.Type, currentFolder, lists, warn);
    if (lists.Mix.Empty()) {
        PrintError(EmptyListWarning);
        return esRunFailed;
    }
    // The run would read the size only when the first file is about to go
    // in, after creating the output; a build is better off stopping here.
    StrToInt(options.Size);

    const std::vector<TFileRow> rows = lists.Mix.Rows();
    for (const std::string& warning : JavaWarnings(rows))
        warn(warning);

    const std::string outputFolder = options.OutputFolder.empty()
                                         ? currentFolder
                                         : AbsolutePath(options.OutputFolder, currentFolder);
    TTerminalHost host(options.Yes, options.Quiet, static_cast<std::int64_t>(rows.size()));
    CatchInterrupt();
    const TRunSummary summary = TPackRun().Execute(rows, outputFolder, options.Size, host);
    if (summary.Refused)
        return Interrupted() ? esInterrupted : esRefused;
    if (Interrupted())
        PrintError("interrupted after " + Counted(summary.Files, "file", "files") + " of " +
                   std::to_string(rows.size()));
    if (!options.Quiet)
        std::cout << SummaryLine(summary, outputFolder) << std::endl;
    return Interrupted() ? esInterrupted : esDone;
}

} // namespace

int RunPackCommand(int argc, char* const argv[])
{
    TPackOptions options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const TUsageError& e) {
        PrintError(e.what());
        std::cerr << "Try 'glimpak-pack --help' for more information.\n";
        return esBadUsage;
    }
    switch (options.Action) {
    case TPackOptions::TAction::ShowHelp:
        std::cout << HelpText();
        return esDone;
    case TPackOptions::TAction::ShowVersion:
        std::cout << VersionText();
        return esDone;
    case TPackOptions::TAction::Pack:
        break;
    }
    try {
        return Pack(options);
    } catch (const TUsageError& e) {
        PrintError(e.what());
        return esBadUsage;
    } catch (const std::exception& e) {
        // TGlimpakError carries the very text the window's error box shows.
        PrintError(e.what());
        return esRunFailed;
    }
}

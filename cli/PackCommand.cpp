#include "PackCommand.h"

#include "ChunkPlan.h"
#include "Depfile.h"
#include "Diagnostics.h"
#include "Disk.h"
#include "EngineTexts.h"
#include "Error.h"
#include "ExitStatus.h"
#include "IntegerText.h"
#include "Interrupt.h"
#include "JavaWarnings.h"
#include "OutputNames.h"
#include "PackOptions.h"
#include "PackRun.h"
#include "Packing.h"
#include "PackingJson.h"
#include "Path.h"
#include "PlanText.h"
#include "PrintableText.h"
#include "ReplacedFile.h"
#include "RunAborted.h"
#include "SourceRows.h"
#include "SourceSizes.h"
#include "StaleChunks.h"
#include "TerminalHost.h"
#include "UsageError.h"

#include <iostream>
#include <new>
#include <utility>
#include <vector>

namespace {

std::string CurrentFolder()
{
    std::string folder;
    if (const Disk::TStatus told = Disk::CurrentFolder(folder); !told.Ok())
        throw TGlimpakError("Cannot tell the current folder", told.Reason());
    return folder;
}

std::string Counted(std::int64_t count, const std::string& singular, const std::string& plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string SummaryLine(const TRunSummary& summary, const std::string& outputFolder)
{
    return "packed " + Counted(summary.Files, "file", "files") + " into " +
           Counted(summary.Chunks, "chunk", "chunks") + ", " +
           Counted(summary.Bytes, "byte", "bytes") + ", in " + PrintableText(outputFolder);
}

std::string StaleWarning(const std::vector<std::int32_t>& stale, const std::string& outputFolder)
{
    return ChunkRangeText(stale) + " in " + outputFolder + (stale.size() == 1 ? " is" : " are") +
           " left from an earlier, longer run (--prune removes them)";
}

int SignalStatus()
{
    return esSignalBase + InterruptSignal();
}

// Every warning is counted; under --strict each one fails the run, so they
// are shown even with --quiet.
class TWarnings {
public:
    TWarnings(bool quiet, bool strict) : FShown(!quiet || strict) {}

    void Add(const std::string& message)
    {
        ++FCount;
        if (FShown)
            PrintWarning(message);
    }
    TWarn Sink()
    {
        return [this](const std::string& message) { Add(message); };
    }
    int Count() const { return FCount; }

private:
    bool FShown;
    int FCount = 0;
};

// What one invocation works on, once the command line has been read.
struct TJob {
    const TPackOptions& Options;
    TSources Sources;
    std::int32_t ChunkSize = 0;
    std::string OutputFolder; // absolute
    TWarnings Warnings;

    // An output's path as the build script named the folder.
    std::string GivenOutputPath(const std::string& name) const
    {
        return Options.OutputFolder.empty() ? name : JoinPath(Options.OutputFolder, name);
    }
};

std::vector<std::string> DepfileTargets(const TJob& job, std::int32_t chunks)
{
    std::vector<std::string> targets{job.GivenOutputPath(TextFileName)};
    for (std::int32_t n = 1; n <= chunks; ++n)
        targets.push_back(job.GivenOutputPath(ChunkName(n)));
    if (!job.Options.ManifestPath.empty())
        targets.push_back(job.Options.ManifestPath);
    return targets;
}

// The folders first: a file added to one, or removed, changes its time.
std::vector<std::string> DepfilePrerequisites(const TJob& job)
{
    std::vector<std::string> prerequisites = job.Sources.Folders;
    for (const TFileRow& row : job.Sources.Rows)
        prerequisites.push_back(job.Sources.GivenPath(row));
    return prerequisites;
}

// Refuses before anything is written rather than after the run.
void CheckDepfilePaths(const TJob& job)
{
    CheckDepfilePath(job.Options.OutputFolder);
    CheckDepfilePath(job.Options.ManifestPath);
    for (const std::string& path : DepfilePrerequisites(job))
        CheckDepfilePath(path);
}

bool IsSameFolder(const std::string& a, const std::string& b)
{
    Disk::TEntry first;
    Disk::TEntry second;
    return Disk::Stat(a, true, first).Ok() && Disk::Stat(b, true, second).Ok() && first.Id == second.Id;
}

// ninja removes a depfile once it has read it, and that removal changes the
// folder it was in, which is a prerequisite when it is a folder SOURCE.
void WarnOfDepfileAmongSources(TJob& job, const std::string& currentFolder)
{
    const std::string& depfile = job.Options.DepfilePath;
    const std::string given = FolderPart(depfile);
    const std::string folder = given.empty() ? currentFolder : given;
    for (const std::string& source : job.Sources.Folders)
        if (IsSameFolder(folder, source))
            job.Warnings.Add("the depfile " + depfile + " is in the image folder " + source +
                             ": ninja removes a depfile once it has read it, and that change "
                             "makes the next build pack again; keep the depfile elsewhere");
}

// The loader text, and the manifest, become the newest of the run's files,
// newer than the source folders the run may have written into as well, so
// that make and ninja see the step as done.
void StampOutputs(const TJob& job)
{
    Disk::TouchNow(JoinPath(job.OutputFolder, TextFileName));
    if (!job.Options.ManifestPath.empty())
        Disk::TouchNow(job.Options.ManifestPath);
}

int ShowPlan(TJob& job, TChunkPlan plan)
{
    TPacking packing{job.Sources.Rows, std::move(plan), job.ChunkSize, job.OutputFolder, {}};
    packing.StaleChunks =
        StaleChunks(job.OutputFolder, static_cast<std::int32_t>(packing.Chunks.ChunkLengths.size()));
    if (!packing.StaleChunks.empty() && !job.Options.Prune)
        job.Warnings.Add(StaleWarning(packing.StaleChunks, job.OutputFolder));
    if (!job.Options.Plan)
        return esDone;
    if (job.Options.Format == TPackOptions::TFormat::Json)
        std::cout << PackingJson("plan", packing);
    else
        std::cout << PlanText(packing, job.Options.Prune);
    return job.Options.Strict && job.Warnings.Count() > 0 ? esStrict : esDone;
}

// After a whole run: stale chunks, the manifest and the depfile.
int FinishOutputs(TJob& job, const TRunSummary& summary, const TTerminalHost& host)
{
    const std::vector<std::int32_t> stale = StaleChunks(job.OutputFolder, summary.Chunks);
    const int warningsBefore = job.Warnings.Count();
    if (!stale.empty() && job.Options.Prune)
        RemoveChunks(job.OutputFolder, stale);
    else if (!stale.empty())
        job.Warnings.Add(StaleWarning(stale, job.OutputFolder));

    if (!job.Options.ManifestPath.empty()) {
        const TPacking done{job.Sources.Rows,
                            PlanChunks(host.PackedLengths(), ChunkLimit(job.ChunkSize)),
                            job.ChunkSize, job.OutputFolder,
                            job.Options.Prune ? std::vector<std::int32_t>() : stale};
        ReplaceFile(job.Options.ManifestPath, PackingJson("manifest", done));
    }
    if (!job.Options.DepfilePath.empty()) {
        ReplaceFile(job.Options.DepfilePath,
                    DepfileText(DepfileTargets(job, summary.Chunks), DepfilePrerequisites(job)));
        StampOutputs(job);
    }
    if (!job.Options.Quiet) {
        std::cout << SummaryLine(summary, job.OutputFolder) << '\n';
        if (!stale.empty() && job.Options.Prune)
            std::cout << "removed " << ChunkRangeText(stale) << ", left from an earlier run\n";
        std::cout << std::flush;
    }
    // Only a file that changed during the run can bring a warning this late.
    return job.Options.Strict && job.Warnings.Count() > warningsBefore ? esStrict : esDone;
}

int Run(TJob& job)
{
    const std::vector<TFileRow>& rows = job.Sources.Rows;
    TTerminalHost host(job.Options.Yes, job.Options.Quiet, static_cast<std::int64_t>(rows.size()));
    CatchInterrupt();
    TRunSummary summary;
    try {
        summary = TPackRun().Execute(rows, job.OutputFolder, job.Options.Size, host);
    } catch (const TRunAborted& e) {
        // The run gave up in the middle of a file at the second signal.
        PrintFailure(e);
        return SignalStatus();
    }
    if (summary.Refused)
        return Interrupted() ? SignalStatus() : esRefused;
    const std::string notice =
        EncodingNotice({rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(summary.Files)});
    if (!notice.empty())
        job.Warnings.Add(notice);
    if (Interrupted()) {
        PrintError("interrupted by " + std::string(SignalName(InterruptSignal())) + " after " +
                   Counted(summary.Files, "file", "files") + " of " + std::to_string(rows.size()) +
                   "; " + TextFileName + " covers the files packed");
        if (!job.Options.Quiet)
            std::cout << SummaryLine(summary, job.OutputFolder) << std::endl;
        return SignalStatus();
    }
    return FinishOutputs(job, summary, host);
}

int Pack(const TPackOptions& options, const char*& step)
{
    step = "listing the sources";
    const std::string currentFolder = CurrentFolder();
    TJob job{options, {}, 0, {}, TWarnings(options.Quiet, options.Strict)};
    job.Sources = GatherSources(options.Sources, options.Type, currentFolder, job.Warnings.Sink());
    if (job.Sources.Rows.empty()) {
        PrintError(EmptyListWarning);
        PrintError(EmptyListExplanation);
        return esRunFailed;
    }
    // The run would read the size only when the first file is about to go
    // in, after creating the output; a build is better off stopping here.
    job.ChunkSize = StrToInt(options.Size);
    job.OutputFolder = AbsolutePath(options.OutputFolder.empty() ? currentFolder : options.OutputFolder,
                                    currentFolder);
    // The sources' sizes now, read once: for the Java warnings and the plan.
    const std::vector<TFileRow>& rows = job.Sources.Rows;
    TChunkPlan plan = PlanChunks(SourceSizes(rows), ChunkLimit(job.ChunkSize));
    for (const std::string& warning : JavaWarnings(rows, plan))
        job.Warnings.Add(warning);
    if (!options.DepfilePath.empty()) {
        CheckDepfilePaths(job);
        WarnOfDepfileAmongSources(job, currentFolder);
    }

    if (options.Plan || options.Strict) {
        step = "planning the chunks";
        const int planned = ShowPlan(job, std::move(plan));
        if (options.Plan)
            return planned;
    }
    if (options.Strict && job.Warnings.Count() > 0) {
        PrintError(Counted(job.Warnings.Count(), "warning", "warnings") +
                   " under --strict; nothing was written");
        return esStrict;
    }
    step = "packing";
    return Run(job);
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
    const char* step = "starting";
    try {
        return Pack(options, step);
    } catch (const TUsageError& e) {
        PrintError(e.what());
        return esBadUsage;
    } catch (const std::bad_alloc&) {
        PrintError(std::string("out of memory while ") + step);
        return esRunFailed;
    } catch (const std::exception& e) {
        // TGlimpakError carries the very text the window's error box shows.
        PrintFailure(e);
        return esRunFailed;
    }
}

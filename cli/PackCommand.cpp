#include "cli/PackCommand.h"

#include "core/ChunkListing.h"
#include "core/ChunkPlan.h"
#include "core/Collation.h"
#include "cli/ClassJarShare.h"
#include "cli/CompanionFile.h"
#include "cli/Depfile.h"
#include "cli/Diagnostics.h"
#include "core/Disk.h"
#include "core/EngineTexts.h"
#include "core/Error.h"
#include "cli/ExitStatus.h"
#include "cli/FilesFrom.h"
#include "core/ImageFindings.h"
#include "core/ImageHeads.h"
#include "core/IntegerText.h"
#include "cli/Interrupt.h"
#include "cli/JavaWarnings.h"
#include "cli/OtherTypeHint.h"
#include "core/LoaderOptions.h"
#include "core/OutputFolder.h"
#include "core/OutputNames.h"
#include "cli/PackOptions.h"
#include "cli/PackCost.h"
#include "core/PackRun.h"
#include "cli/Packing.h"
#include "cli/PackingJson.h"
#include "core/Path.h"
#include "cli/PlanText.h"
#include "cli/RunOutputs.h"
#include "core/PrintableText.h"
#include "core/RunAborted.h"
#include "cli/SourceRows.h"
#include "core/SourceFile.h"
#include "cli/TerminalHost.h"
#include "cli/UsageError.h"

#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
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
           Counted(summary.Chunks, "chunk", "chunks") + ", " + Counted(summary.Bytes, "byte", "bytes") +
           ", in " + PrintableText(outputFolder);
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

    // Thrown by Add once the run is under way under --strict.
    struct TStop {};

    void Add(const std::string& message)
    {
        ++FCount;
        if (FShown)
            PrintWarning(message);
        if (FStopsTheRun)
            throw TStop();
    }
    // From now on, or no more, a warning stops the run.
    void StopTheRunAtOne(bool stops) { FStopsTheRun = stops; }
    // Not counted: a note is about what only some phones refuse.
    void Note(const std::string& message) const
    {
        if (FShown)
            PrintNote(message);
    }
    TWarn Sink()
    {
        return [this](const std::string& message) { Add(message); };
    }
    int Count() const { return FCount; }
    bool Shown() const { return FShown; }

private:
    bool FShown;
    bool FStopsTheRun = false;
    int FCount = 0;
};

// What one invocation works on, once the command line has been read.
struct TJob {
    const TPackOptions& Options;
    TSources Sources;
    std::int32_t ChunkSize = 0;
    std::string OutputFolder; // absolute
    TWarnings Warnings;
    TLoaderOptions Loader;
    std::string LoaderName;                          // the loader source's file name
    std::string LoaderFolder;                        // absolute: the output or the class's package folder
    std::unique_ptr<TLoaderTemplate> Form;           // the loader's form, for its warnings
    std::vector<std::optional<TImageHeader>> Images; // what each row's head tells
    // Opened before the run.
    std::optional<TCompanionFile> Manifest;
    std::optional<TCompanionFile> Depfile;

    // An output's path as the build script named the folder.
    std::string GivenOutputPath(const std::string& name, char separator = PathSeparator) const
    {
        return Options.OutputFolder.empty() ? name : JoinPath(Options.OutputFolder, name, separator);
    }
    // The loader source's path, as the build script named its folder.
    std::string GivenLoaderPath(char separator = PathSeparator) const
    {
        if (Options.Loader.ClassRoot.empty())
            return GivenOutputPath(LoaderName, separator);
        return JoinPath(::LoaderFolder(Options.Loader, {}, separator), LoaderName, separator);
    }
};

// One target, as the build declares it: ninja, and CMake under it, fail on a
// depfile that names an output the build file does not declare, and the
// chunks' number is only known once the run is done. The paths joined with
// '/', which Windows make and ninja read too, as the README's rules spell them.
std::string DepfileTarget(const TJob& job)
{
    const std::string& given = job.Options.DepfileTarget;
    return given.empty() ? job.GivenLoaderPath('/') : given;
}

// The folders first: a file added to one, or removed, changes its time.
std::vector<std::string> DepfilePrerequisites(const TJob& job)
{
    std::vector<std::string> prerequisites = job.Sources.Folders;
    for (std::size_t i = 0; i < job.Sources.Rows.Count(); ++i)
        prerequisites.push_back(job.Sources.GivenPath(i, '/'));
    return prerequisites;
}

// Refuses before anything is written rather than after the run.
void CheckDepfilePaths(const TJob& job)
{
    CheckDepfilePath(DepfileTarget(job));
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

// Does what is asked with the loader source's folder while the run holds
// it: the output folder, or the package folder the class went into.
template <typename TAct> void AtLoaderFolder(const TJob& job, const TOutputFolder& output, const TAct& act)
{
    if (job.Options.Loader.ClassRoot.empty()) {
        act(output.Handle());
        return;
    }
    Disk::THandle folder;
    if (Disk::OpenFolderForLookup(job.LoaderFolder, folder).Ok())
        act(folder);
}

// The depfile's target becomes the newest of the run's files, newer than the
// source folders the run may have written into as well, so that make and
// ninja see the step as done: touched, since an unchanged output is not
// written again. Every other output keeps its times when unchanged.
void StampOutputs(const TJob& job, const TOutputFolder& output)
{
    if (job.Options.DepfileTarget.empty())
        AtLoaderFolder(job, output,
                       [&job](const Disk::THandle& folder) { Disk::TouchAt(folder, job.LoaderName); });
    else
        Disk::TouchNow(job.Options.DepfileTarget);
}

// Whether a run into the folder may write or set aside a file of the name.
bool IsOutputName(const TJob& job, const std::string& name)
{
    return ChunkNumber(name) != 0 || name == job.LoaderName || name == PartName(job.LoaderName) ||
           name.starts_with(AsidePrefix);
}

[[noreturn]] void CompanionClash(const TCompanionFile& file, const char* role, const std::string& other)
{
    throw TGlimpakError("Cannot write the " + std::string(role) + " " + file.Path() +
                        ": it is the same file as the " + other);
}

void RefuseClassAsCompanion(const TJob& job, const TCompanionFile& file, const char* role)
{
    Disk::TEntry folder;
    Disk::TEntry entry;
    const bool inClassFolder = file.FolderId() && Disk::Stat(job.LoaderFolder, true, folder).Ok() &&
                               folder.Id == *file.FolderId() &&
                               (file.Name() == job.LoaderName || file.Name() == PartName(job.LoaderName));
    if (inClassFolder ||
        (file.Id() && Disk::Stat(JoinPath(job.LoaderFolder, job.LoaderName), true, entry).Ok() &&
         entry.Id == *file.Id()))
        CompanionClash(file, role, "class " + job.GivenLoaderPath());
}

// A companion may be neither an output of the run nor a source: either would
// be destroyed.
void RefuseOutputAsCompanion(const TJob& job, const TCompanionFile& file, const char* role)
{
    Disk::THandle folder;
    if (!Disk::OpenFolderForLookup(job.OutputFolder, folder).Ok())
        return;
    Disk::TEntry entry;
    if (file.FolderId() && Disk::StatOpen(folder, entry).Ok() && entry.Id == *file.FolderId() &&
        IsOutputName(job, file.Name()))
        CompanionClash(file, role, "output " + JoinPath(job.OutputFolder, file.Name()));
    if (!job.Options.Loader.ClassRoot.empty())
        RefuseClassAsCompanion(job, file, role);
    if (!file.Id())
        return;
    std::vector<std::string> outputs{job.LoaderName, PartName(job.LoaderName)};
    for (const auto& [number, kind] : ListChunks(folder).Chunks)
        outputs.push_back(ChunkName(number));
    for (const std::string& name : outputs)
        if (Disk::StatAt(folder, name, true, entry).Ok() && entry.Id == *file.Id())
            CompanionClash(file, role, "output " + JoinPath(job.OutputFolder, name));
}

void RefuseSourceAsCompanion(const TJob& job, const TCompanionFile& file, const char* role)
{
    if (!file.Id())
        return;
    TSourceFolders folders;
    const TSourceList& rows = job.Sources.Rows;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        Disk::TEntry entry;
        if (folders.Look(rows.Folder(i), std::string(rows.Name(i)), entry) && entry.Id == *file.Id())
            CompanionClash(file, role, "source " + job.Sources.GivenPath(i));
    }
}

// Opens the manifest and the depfile before anything is written, and refuses
// names that would destroy an output, a source or each other.
void OpenCompanions(TJob& job)
{
    if (!job.Options.ManifestPath.empty())
        job.Manifest.emplace(job.Options.ManifestPath, TCompanionFile::TTakes::FilesAndStreams);
    if (!job.Options.DepfilePath.empty())
        job.Depfile.emplace(job.Options.DepfilePath, TCompanionFile::TTakes::FilesOnly);
    if (job.Manifest && job.Depfile && job.Manifest->SameFileAs(*job.Depfile))
        throw TGlimpakError("'--manifest' and '--depfile' name the same file " + job.Depfile->Path());
    for (const auto& [file, role] :
         {std::pair{&job.Manifest, "manifest"}, std::pair{&job.Depfile, "depfile"}})
        if (*file) {
            RefuseOutputAsCompanion(job, **file, role);
            RefuseSourceAsCompanion(job, **file, role);
        }
    // Last: it changes the folder of the file, which a refusal leaves alone.
    for (const std::optional<TCompanionFile>* file : {&job.Manifest, &job.Depfile})
        if (*file)
            (*file)->TryWriting();
}

std::vector<std::string> Outputs(const TJob& job, const TChunkPlan& plan)
{
    return RunOutputs([&job](const std::string& name) { return job.GivenOutputPath(name); },
                      plan.ChunkLengths.size(), job.GivenLoaderPath(), job.Options.ManifestPath,
                      job.Options.DepfilePath);
}

TPacking Packing(const TJob& job, TChunkPlan chunks)
{
    TPacking packing{job.Sources.Rows, std::move(chunks), job.ChunkSize, job.OutputFolder, {}};
    if (!job.Options.OutputFolder.empty())
        packing.GivenOutputFolder = job.Options.OutputFolder;
    packing.GivenOutputPath = [&job](const std::string& name) { return job.GivenOutputPath(name); };
    packing.GivenSource = [&job](std::size_t position) { return job.Sources.GivenPath(position); };
    packing.LoaderName = job.LoaderName;
    packing.Outputs = Outputs(job, packing.Chunks);
    packing.LoaderIsClass = !job.Form->WritesNamesAsGiven();
    packing.GivenLoaderPath = job.GivenLoaderPath();
    return packing;
}

// The class's own share of the JAR; none for the fragment, whose share
// depends on the class it is pasted into.
std::int64_t ClassShare(const TJob& job, const TChunkPlan& plan)
{
    return !job.Form->WritesNamesAsGiven() ? ClassJarShare(job.Sources.Rows, plan, job.Loader) : 0;
}

// The line after the phone line, for the class.
std::string ClassShareText(std::int64_t share)
{
    if (share == 0)
        return {};
    return "the class takes about " + std::to_string(share) +
           " bytes of the JAR deflated (javac, ProGuard without obfuscation)\n";
}

// A warning when the chunks, and the class, deflate to more than the
// --jar-budget.
void CheckJarBudget(TJob& job, const TPackCost& cost, std::int64_t classShare)
{
    const std::int64_t budget = job.Options.JarBudgetKb * 1024;
    const std::int64_t total = cost.DeflatedTotal + classShare;
    if (budget > 0 && total > budget)
        job.Warnings.Add(
            (classShare > 0 ? "the chunks and the class deflate to " : "the chunks deflate to ") +
            std::to_string(total) + " bytes in the JAR, more than the --jar-budget of " +
            std::to_string(job.Options.JarBudgetKb) + " KB (" + std::to_string(budget) + " bytes)");
}

// The engine's image checks on one file, told as its path's findings; the
// notes only when asked for.
void ReportFindings(TJob& job, const std::string& path, const std::vector<TFinding>& findings, bool notes)
{
    for (const TFinding& finding : findings) {
        if (finding.Level != TFinding::TLevel::Note)
            job.Warnings.Add(path + ": " + finding.Text);
        else if (notes)
            job.Warnings.Note(path + ": " + finding.Text);
    }
}

// The image checks before the run, each file opened for its head. A file
// larger than the chunk size is warned of by the run as it packs it; only a
// plan, or --strict, which must refuse before writing, warns of it here.
void CheckImages(TJob& job, const TChunkPlan& plan)
{
    const TSourceList& rows = job.Sources.Rows;
    const std::int64_t limit = ChunkLimit(job.ChunkSize);
    const bool oversize = job.Options.Plan || job.Options.Strict;
    TImageHeads heads;
    job.Images.reserve(rows.Count());
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const std::string name(rows.Name(i));
        const std::string path = JoinPath(rows.Folder(i), name);
        TImageHead head;
        try {
            head = heads.Read(rows.Folder(i), name);
        } catch (const TGlimpakError&) {
            // The run fails on it in its turn, as the window's run does.
            job.Images.emplace_back();
            continue;
        }
        job.Images.push_back(ImageHeaderOf(head.Bytes));
        ReportFindings(job, path, ImageFindings(name, head.Size, head.Bytes, job.Loader.HeapBudgetKb), true);
        if (oversize)
            if (const std::optional<TFinding> over = OversizeFinding(plan.Files[i].Length, limit))
                job.Warnings.Add(path + ": " + over->Text);
    }
}

// Where the image checks must be done before the run, rather than by the run
// from the bytes it reads anyway: a plan or --strict, whose warnings come
// before anything is written, a listing of the outputs, which runs nothing
// (it needs the sizes alone), and a run that may stop on a question before
// its first file.
bool ChecksImagesFirst(const TPackOptions& options)
{
    return options.Plan || options.Strict || options.ListOutputs || !options.Yes;
}

// Where nothing must be told before the run, it learns each file's size as
// it opens the file, and the listing looks up no plain file: the warnings
// from the sizes then come as each file is placed, and the images' count
// once the run is done.
bool RunTellsSizes(const TPackOptions& options)
{
    return !ChecksImagesFirst(options);
}

void AddWarnings(TJob& job, const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings)
        job.Warnings.Add(warning);
}

int ShowPlan(TJob& job, TChunkPlan plan)
{
    TPacking packing = Packing(job, std::move(plan));
    // The JAR figures read every source whole: only for the plan, or for a
    // budget that --strict must hold before anything is written.
    const bool measure = job.Options.Plan || job.Options.JarBudgetKb > 0;
    const TPackCost cost = PackCost(packing.Chunks, job.Images,
                                    measure ? PlannedDeflatedSizes(job.Sources.Rows, packing.Chunks)
                                            : std::vector<std::int64_t>());
    packing.Cost = &cost;
    const std::int64_t classShare = ClassShare(job, packing.Chunks);
    CheckJarBudget(job, cost, classShare);
    packing.StaleChunks = ListChunks(job.OutputFolder)
                              .StaleAbove(static_cast<std::int32_t>(packing.Chunks.ChunkLengths.size()));
    if (!packing.StaleChunks.empty() && !job.Options.Prune)
        job.Warnings.Add(StaleWarning(packing.StaleChunks, job.OutputFolder));
    if (!job.Options.Plan)
        return esDone;
    if (job.Options.Format == TPackOptions::TFormat::Json)
        std::cout << PackingJson("plan", packing);
    else
        std::cout << PlanText(packing, job.Options.Prune) << CostText(cost) << ClassShareText(classShare);
    return job.Options.Strict && job.Warnings.Count() > 0 ? esStrict : esDone;
}

// The chunks' JAR size wanted after a run: a budget checks it at any size, a
// line or a manifest takes it for a pack a phone may take.
void MakeChunkDeflater(const TJob& job, std::optional<TChunkDeflater>& deflater)
{
    if (job.Options.JarBudgetKb > 0) {
        deflater.emplace(INT64_MAX);
        return;
    }
    if (job.Options.Quiet && !job.Manifest)
        return;
    deflater.emplace(PhonePackBytes, job.Sources.Rows.Count());
    // Where the listing told the sizes, a pack past the bound is known now:
    // the deflater gives up before the first byte.
    if (!RunTellsSizes(job.Options)) {
        std::int64_t total = 0;
        for (const std::int64_t size : job.Sources.Rows.Sizes())
            total += size;
        if (total > PhonePackBytes)
            deflater->Wants(total);
    }
}

// The chunks' deflated sizes as the run wrote them; none, and why, when they
// could not be worked out. A budget that cannot be checked fails the run.
std::vector<std::int64_t> PackedDeflatedSizes(const TJob& job, TChunkDeflater& deflater,
                                              const TTerminalHost& host, std::size_t chunks,
                                              std::string& leftOut)
{
    TChunkDeflater::TResult deflated = deflater.Finish(chunks);
    if (deflated.Missing == TChunkDeflater::TMissing::ReadBack) {
        // A pack that looked too large at first: within the bound after
        // all, the chunks as written are deflated now.
        std::int64_t total = 0;
        for (const std::int64_t length : host.PackedLengths())
            total += length;
        if (total <= PhonePackBytes)
            return WrittenDeflatedSizes(job.OutputFolder, chunks);
        deflated.Missing = TChunkDeflater::TMissing::TooLarge;
    }
    leftOut = DeflatedLeftOutText(deflated.Missing);
    if (!leftOut.empty() && job.Options.JarBudgetKb > 0)
        throw TGlimpakError("Cannot check the --jar-budget of " + std::to_string(job.Options.JarBudgetKb) +
                            " KB: " + leftOut.substr(leftOut.find(": ") + 2));
    return std::move(deflated.Sizes);
}

// What the work after the run did, for the report once the folder is let go.
struct TFinished {
    std::vector<std::int32_t> Removed;
    std::vector<std::int32_t> Left;
    std::optional<TPackCost> Cost;
    std::int64_t ClassShare = 0;
    bool CostLeftOut = false; // no memory was left for the figures
    bool Stopped = false;
};

std::vector<std::int32_t> PruneStaleChunks(TJob& job, TOutputFolder& output, const TRunSummary& summary,
                                           std::vector<std::int32_t>& left)
{
    std::vector<std::int32_t> removed;
    for (const TOutputFolder::TStaleChunk& stale : output.StaleChunks(summary.Chunks, job.Sources.Rows)) {
        if (stale.Source && job.Options.Prune)
            job.Warnings.Add(ChunkName(stale.Number) + " in " + job.OutputFolder +
                             " is not removed: it is the same file as the source " +
                             job.Sources.GivenPath(*stale.Source));
        if (stale.Source || !job.Options.Prune || Interrupted()) {
            left.push_back(stale.Number);
            continue;
        }
        output.RemoveFile(ChunkName(stale.Number));
        removed.push_back(stale.Number);
    }
    return removed;
}

// The figures of what was packed, for the summary, the --jar-budget and the
// manifest, with the chunks' deflated sizes worked out as the run wrote them.
void MeasurePacked(TJob& job, TChunkDeflater& deflater, const TTerminalHost& host, TFinished& finished)
{
    TPacking done = Packing(job, PlanChunks(host.PackedLengths(), ChunkLimit(job.ChunkSize)));
    done.StaleChunks = finished.Left;
    std::string leftOut;
    std::vector<std::int64_t> deflated = PackedDeflatedSizes(job, deflater, host,
                                                             done.Chunks.ChunkLengths.size(), leftOut);
    // Nothing reads the heads after this.
    finished.Cost = PackCost(done.Chunks, std::move(job.Images), std::move(deflated));
    finished.Cost->DeflatedLeftOut = leftOut;
    done.Cost = &*finished.Cost;
    finished.ClassShare = ClassShare(job, done.Chunks);
    CheckJarBudget(job, *finished.Cost, finished.ClassShare);
    if (job.Manifest && !Interrupted())
        job.Manifest->Write(PackingJson("manifest", done), Interrupted);
}

// After a whole run, while the output folder is still held: stale chunks,
// the manifest and the depfile. A signal stops it as it stops the packing.
void FinishOutputs(TJob& job, TOutputFolder& output, const TRunSummary& summary, const TTerminalHost& host,
                   TChunkDeflater* deflater, TFinished& finished)
{
    if (Interrupted())
        return;
    finished.Removed = PruneStaleChunks(job, output, summary, finished.Left);
    // Before the stamps: the folder may be a prerequisite.
    output.FinishRemovals();
    if (!finished.Left.empty() && !job.Options.Prune)
        job.Warnings.Add(StaleWarning(finished.Left, job.OutputFolder));

    // The figures only for someone who sees them.
    if (deflater) {
        try {
            MeasurePacked(job, *deflater, host, finished);
        } catch (const std::bad_alloc&) {
            // The pack is whole: only a budget or a manifest needs them.
            if (job.Options.JarBudgetKb > 0)
                throw TGlimpakError("Cannot check the --jar-budget of " +
                                    std::to_string(job.Options.JarBudgetKb) + " KB: not enough memory");
            if (job.Manifest)
                throw;
            finished.Cost.reset();
            finished.CostLeftOut = true;
        }
    }
    if (job.Depfile && !Interrupted() &&
        job.Depfile->Write(DepfileText(DepfileTarget(job), DepfilePrerequisites(job)), Interrupted))
        StampOutputs(job, output);
}

void ReportFinished(const TJob& job, const TRunSummary& summary, const TFinished& finished)
{
    if (!job.Options.Quiet) {
        // The manifest may have the standard output to itself.
        std::ostream& report = job.Options.ManifestPath == "-" ? StandardError() : std::cout;
        report << SummaryLine(summary, job.OutputFolder) << '\n';
        if (!finished.Removed.empty())
            report << "removed " << ChunkRangeText(finished.Removed) << ", left from an earlier run\n";
        if (finished.Cost)
            report << CostText(*finished.Cost) << ClassShareText(finished.ClassShare);
        else if (finished.CostLeftOut)
            report << "on the phone: the figures are left out: not enough memory to work them out\n";
        report << std::flush;
    }
}

// A build must not take a stopped or failed run for a finished one: without
// its loader text the step is out of date to make and ninja, whatever depfile
// an earlier run left. A run that fails while packing leaves no text of its
// own; the text goes here when the work after the run fails or is stopped,
// through the folder the run still holds. A run that stopped before its first
// file changed nothing and leaves the text alone.
void LeaveOutOfDate(const TJob& job, const TOutputFolder& output, const TTerminalHost& host)
{
    if (!job.Options.DepfilePath.empty() && !host.PackedLengths().empty())
        AtLoaderFolder(job, output,
                       [&job](const Disk::THandle& folder) { Disk::RemoveAt(folder, job.LoaderName); });
}

// The work after a whole run, while the folder is held; Stopped says whether
// a signal stopped the run, decided while the folder was still held.
void FinishHeld(TJob& job, TOutputFolder& output, const TRunSummary& summary, const TTerminalHost& host,
                TChunkDeflater* deflater, TFinished& finished)
{
    try {
        FinishOutputs(job, output, summary, host, deflater, finished);
    } catch (const TWarnings::TStop&) {
        AtLoaderFolder(job, output,
                       [&job](const Disk::THandle& folder) { Disk::RemoveAt(folder, job.LoaderName); });
        throw;
    } catch (...) {
        LeaveOutOfDate(job, output, host);
        throw;
    }
    finished.Stopped = Interrupted();
    if (finished.Stopped)
        LeaveOutOfDate(job, output, host);
}

// Makes the folder, as "mkdir -p" would: a fresh checkout has none.
void CreateOutputFolder(const std::string& folder)
{
    const Disk::TStatus created = Disk::CreateFolders(folder);
    if (!created.Ok())
        throw TGlimpakError("Cannot create folder " + folder, created.Reason());
}

int Run(TJob& job)
{
    const TSourceList& rows = job.Sources.Rows;
    std::optional<TChunkDeflater> deflater;
    MakeChunkDeflater(job, deflater);
    TTerminalHost host(job.Options.Yes, job.Options.Quiet, static_cast<std::int64_t>(rows.Count()));
    host.SetNoticeSink(job.Warnings.Sink());
    if (deflater)
        host.SetDeflater(&*deflater);
    // Under --strict the checks are made again on the bytes the run copies,
    // so that a file changed since the first look is still judged.
    if (!ChecksImagesFirst(job.Options) || job.Options.Strict) {
        job.Images.clear();
        job.Images.reserve(rows.Count());
        host.SetHeadSink([&job, &host](const std::string& path, const std::string& name, std::int64_t size,
                                       std::string_view head) {
            job.Images.push_back(ImageHeaderOf(head));
            // Unseen, a finding changes nothing: only --strict counts them,
            // and it shows them.
            if (!job.Warnings.Shown())
                return;
            const std::vector<TFinding> findings = ImageFindings(name, size, head, job.Loader.HeapBudgetKb);
            // A warning gets a line of its own; the bar goes on below it.
            if (!findings.empty())
                host.EndProgress();
            // Under --strict the checks before the run told the notes.
            ReportFindings(job, path, findings, !job.Options.Strict);
        });
        host.SetPlacementSink([&job, &host](const std::string& path, const TPlacement& placed) {
            const std::vector<std::string> warnings = PlacementWarnings(path, placed);
            if (!warnings.empty())
                host.EndProgress();
            AddWarnings(job, warnings);
        });
    }
    CatchInterrupt();
    TRunSummary summary;
    TFinished finished;
    // Before the run --strict found no warning, or it would have stopped.
    job.Warnings.StopTheRunAtOne(job.Options.Strict);
    try {
        summary = TPackRun().Execute(rows, job.OutputFolder, job.Options.Size, host, job.Loader,
                                     [&](TOutputFolder& output, const TRunSummary& packed) {
                                         FinishHeld(job, output, packed, host,
                                                    deflater ? &*deflater : nullptr, finished);
                                     });
    } catch (const TRunAborted& e) {
        // The run gave up in the middle of a file at the second signal.
        PrintFailure(e);
        return SignalStatus();
    } catch (const TWarnings::TStop&) {
        PrintError("a warning under --strict during the run: it stops and leaves no " + job.LoaderName);
        return esStrict;
    }
    job.Warnings.StopTheRunAtOne(false);
    if (summary.Refused)
        return Interrupted() ? SignalStatus() : esRefused;
    // Once the run has let go of its loader text: the plan of a million
    // files would otherwise come on top of it.
    if (RunTellsSizes(job.Options))
        if (const std::optional<std::string> tooMany = ImageCountWarning(
                PlanChunks(host.PackedLengths(), ChunkLimit(job.ChunkSize)), *job.Form))
            job.Warnings.Add(*tooMany);
    // Under --strict the notice was counted before the run.
    const std::string notice = job.Options.Strict
                                   ? std::string()
                                   : EncodingNotice(rows, static_cast<std::size_t>(summary.Files), *job.Form,
                                                    job.Loader.ResourceFolder);
    if (!notice.empty())
        job.Warnings.Add(notice);
    if (finished.Stopped) {
        PrintError("interrupted by " + std::string(SignalName(InterruptSignal())) + " after " +
                   Counted(summary.Files, "file", "files") + " of " + std::to_string(rows.Count()) + "; " +
                   job.LoaderName +
                   (job.Options.DepfilePath.empty() ? " covers the files packed"
                                                    : " is removed, so that the build packs again"));
        if (!job.Options.Quiet)
            std::cout << SummaryLine(summary, job.OutputFolder) << std::endl;
        return SignalStatus();
    }
    ReportFinished(job, summary, finished);
    // Under --strict a warning during the run has stopped it.
    return esDone;
}

// The SOURCE operands, then the names --files-from lists.
std::vector<std::string> SourceArguments(const TPackOptions& options)
{
    std::vector<std::string> sources = options.Sources;
    const std::vector<std::string> listed = ReadFilesFrom(options.FilesFrom, options.NullSeparated);
    sources.insert(sources.end(), listed.begin(), listed.end());
    if (sources.empty())
        throw TUsageError("no SOURCE given (" + NoneListedText(options.FilesFrom) + ")");
    return sources;
}

// Every file a run would write, as the command line spells them, for a
// build's byproducts and its clean rule.
void ListOutputs(const TJob& job, const TChunkPlan& plan)
{
    for (const std::string& path : Outputs(job, plan))
        std::cout << path << '\n';
}

// The warnings and refusals before anything is written, and what ends the
// command there: a listing, a plan or --strict. The plan from the listed
// sizes goes before the run, which makes its own.
std::optional<int> CheckBeforeWriting(TJob& job, const std::string& currentFolder, const char*& step)
{
    // The sizes as listed, when the run does not tell them: for the Java
    // warnings and the plan.
    const TSourceList& rows = job.Sources.Rows;
    std::optional<TChunkPlan> plan;
    // Warnings nobody is shown or counts need not be looked for (under -q
    // without --strict): the names' checks cost a sort of all the names.
    if (RunTellsSizes(job.Options)) {
        if (job.Warnings.Shown())
            AddWarnings(job, NameWarnings(rows, *job.Form));
    } else {
        plan = PlanChunks(rows.Sizes(), ChunkLimit(job.ChunkSize));
        if (job.Warnings.Shown())
            AddWarnings(job, JavaWarnings(rows, *plan, *job.Form));
    }
    // --strict fails before writing anything on what a run would warn of.
    if (job.Options.Strict)
        if (const std::string notice = EncodingNotice(rows, rows.Count(), *job.Form,
                                                      job.Loader.ResourceFolder);
            !notice.empty())
            job.Warnings.Add(notice);
    // A listing of names opens no source: no image's warning changes it.
    if (ChecksImagesFirst(job.Options) && !job.Options.ListOutputs) {
        step = "reading the images' headers";
        CheckImages(job, *plan);
    }
    if (!job.Options.DepfilePath.empty()) {
        CheckDepfilePaths(job);
        WarnOfDepfileAmongSources(job, currentFolder);
    }

    if (job.Options.ListOutputs) {
        ListOutputs(job, *plan);
        return esDone;
    }
    if (job.Options.Plan || job.Options.Strict) {
        step = "planning the chunks";
        const int planned = ShowPlan(job, std::move(*plan));
        if (job.Options.Plan)
            return planned;
    }
    if (job.Options.Strict && job.Warnings.Count() > 0) {
        PrintError(Counted(job.Warnings.Count(), "warning", "warnings") +
                   " under --strict; nothing was written");
        return esStrict;
    }
    return std::nullopt;
}

// The loader options with the class's source tree made absolute.
TLoaderOptions LoaderAt(TLoaderOptions loader, const std::string& currentFolder)
{
    if (!loader.ClassRoot.empty())
        loader.ClassRoot = AbsolutePath(loader.ClassRoot, currentFolder);
    return loader;
}

int Pack(const TPackOptions& options, const char*& step)
{
    step = "listing the sources";
    const std::string currentFolder = CurrentFolder();
    TJob job{options,
             {},
             0,
             {},
             TWarnings(options.Quiet, options.Strict),
             LoaderAt(options.Loader, currentFolder),
             {},
             {},
             {},
             {},
             {},
             {}};
    job.Form = MakeLoaderTemplate(job.Loader);
    job.LoaderName = job.Form->FileName();
    if (options.Order == TPackOptions::TOrder::Bytes)
        CollateByBytes();
    job.Sources = GatherSources(SourceArguments(options), options.Type, currentFolder, job.Warnings.Sink(),
                                RunTellsSizes(options));
    if (job.Sources.Rows.Empty()) {
        PrintError(EmptyListWarning);
        PrintError(EmptyListExplanation + OtherTypeHint(job.Sources.Folders, options.Type, currentFolder));
        return esRunFailed;
    }
    // The run would read the size only when the first file is about to go
    // in, after creating the output; a build is better off stopping here.
    job.ChunkSize = StrToInt(options.Size);
    job.OutputFolder = AbsolutePath(options.OutputFolder.empty() ? currentFolder : options.OutputFolder,
                                    currentFolder);
    job.LoaderFolder = LoaderFolder(job.Loader, job.OutputFolder);
    if (const std::optional<int> status = CheckBeforeWriting(job, currentFolder, step))
        return *status;
    step = "packing";
    CreateOutputFolder(job.OutputFolder);
    CreateOutputFolder(job.LoaderFolder);
    step = "opening the manifest and the depfile";
    OpenCompanions(job);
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

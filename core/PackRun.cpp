#include "core/PackRun.h"

#include "core/ChunkPlan.h"
#include "core/CrLfWriter.h"
#include "core/EngineTexts.h"
#include "core/FileCopy.h"
#include "core/ImageFindings.h"
#include "core/IntegerText.h"
#include "core/LoaderOptions.h"
#include "core/OutputFolder.h"
#include "core/OutputNames.h"
#include "core/Path.h"
#include "core/ReplacedFile.h"
#include "core/RunAborted.h"
#include "core/SourceFile.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

// The limit of the chunk size text, converted once before anything else, so
// that a text that is not a number fails before any question or change. An
// empty list reads no size at all.
std::int64_t LimitOf(const TRunRows& rows, const std::string& chunkSizeText)
{
    return rows.Count() == 0 ? 0 : ChunkLimit(StrToInt(chunkSizeText));
}

// Refuses the run, before anything is changed, when a source is one of the
// files the run may replace (it would be destroyed before it is read), or
// when one cannot be opened (the old output would be gone by the time the
// run came to it). The sources are opened here only when the folder holds
// earlier output at all.
void CheckSourcesBeforeReplacing(const TRunRows& rows, const TOutputFolder& output, std::int64_t limit,
                                 const std::string& textName, TSourceFolders& sources)
{
    // A run never has more chunks than files and one.
    const std::int32_t most = static_cast<std::int32_t>(std::min<std::size_t>(rows.Count() + 1, INT32_MAX));
    const std::map<Disk::TFileId, TOutputFolder::TReplaceable> replaceable = output.Replaceable(most,
                                                                                                textName);
    if (replaceable.empty())
        return;
    std::vector<std::pair<Disk::TFileId, std::size_t>> found;
    TChunker chunker;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        Disk::TEntry entry;
        const std::string name(rows.Name(i));
        sources.Open(rows.Folder(i), name, JoinPath(rows.Folder(i), name), entry);
        found.emplace_back(entry.Id, i);
        chunker.Place(entry.Size, limit);
    }
    for (const auto& [id, row] : found)
        if (const auto match = replaceable.find(id);
            match != replaceable.end() && match->second.ChunkNo <= chunker.ChunkNo())
            throw TGlimpakError("Cannot pack " + JoinPath(rows.Folder(row), std::string(rows.Name(row))) +
                                ": it is the same file as the output " + match->second.Path);
}

// Asks before replacing an existing file; true when it is absent or may go.
bool MayReplace(const TOutputFolder& output, const std::string& name, TRunHost& host)
{
    return !output.ExistsForUpdate(name) || host.ConfirmOverwrite(OverwriteQuestion(output.PathOf(name)));
}

void WriteLoaderText(const TLoaderTemplate& loader, const TOutputFolder& output)
{
    const std::string name = loader.FileName();
    const std::string partName = PartName(name);
    TReplacedFile text(output.Handle(), output.Create(partName, name), partName, name, output.PathOf(name));
    try {
        TCrLfWriter writer(text.File());
        loader.WriteTo([&writer](const char* data, std::size_t length) { writer.Put(data, length); });
        writer.Flush();
    } catch (const std::bad_alloc&) {
        throw TGlimpakError("Out of memory while writing " + output.PathOf(name));
    }
    text.PutInPlace();
}

// One whole run; Execute adds what every failure needs.
class TRun {
public:
    TRun(const TRunRows& rows, const std::string& outputFolder, const std::string& chunkSizeText,
         TRunHost& host, const TLoaderOptions& loader)
        : FRows(rows), FLimit(LimitOf(rows, chunkSizeText)), FHost(host), FOutput(outputFolder),
          FLoader(MakeLoaderTemplate(loader))
    {
    }

    // The checks before anything is changed, and the questions; false when
    // an overwrite was refused.
    bool Prepare()
    {
        const std::string textName = FLoader->FileName();
        CheckSourcesBeforeReplacing(FRows, FOutput, FLimit, textName, FSources);
        // A text part left by a killed run goes; anything else under its name
        // fails the run now, before anything is asked or replaced.
        FOutput.ClearLeftover(PartName(textName));
        FOutput.RequireFree(PartName(textName));
        // Both questions are answered before either file goes: a no to the
        // second keeps the first file too.
        if (!MayReplace(FOutput, ChunkName(1), FHost) || !MayReplace(FOutput, textName, FHost))
            return false;
        for (const std::string& name : {ChunkName(1), textName})
            if (FOutput.ExistsForUpdate(name))
                FOutput.Clear(name);
        FOutput.RequireFree(textName);
        FLoader->Begin();
        FChunk = FOutput.Create(ChunkName(1));
        FCopier.Watch(&FWritten);
        return true;
    }

    void Pack(std::size_t position)
    {
        const std::string& folder = FRows.Folder(position);
        const std::string name(FRows.Name(position));
        const std::string sourcePath = JoinPath(folder, name);
        try {
            PackFile(name, folder, sourcePath);
        } catch (const std::bad_alloc&) {
            KeepPacked();
            throw TGlimpakError("Out of memory while packing " + sourcePath);
        } catch (...) {
            KeepPacked();
            throw;
        }
    }

    TRunSummary Finish(const TPackRun::TWhileHeld& whileHeld)
    {
        FSummary.Chunks = FChunker.ChunkNo();
        FLoader->Finish(FSummary.Chunks, FChunker.ChunkLength());
        FCopier.Flush(*FChunk);
        FChunk->Close();
        WriteLoaderText(*FLoader, FOutput);
        FOutput.FinishRemovals();
        if (whileHeld)
            whileHeld(FOutput, FSummary);
        return FSummary;
    }

private:
    void PackFile(const std::string& name, const std::string& folder, const std::string& sourcePath)
    {
        FHost.BeginFile();
        Disk::TEntry entry;
        const Disk::THandle source = FSources.Open(folder, name, sourcePath, entry);
        const TPlacement placed = FChunker.Place(entry.Size, FLimit);
        if (FChunker.OpenedChunk()) {
            FCopier.Flush(*FChunk);
            FChunk->Close();
            FLoader->AppendChunkEnd(placed.Chunk - 1, FChunker.ClosedLength());
            FOutput.BeginRemovals();
            FChunk = FOutput.Replace(ChunkName(placed.Chunk));
            FChunkNo = placed.Chunk;
            FLoader->AppendChunkStart(placed.Chunk);
        }
        FHost.FilePlaced(sourcePath, placed);
        if (FWatched && !FHost.WatchesChunks(entry.Size)) {
            FWatched = false;
            FCopier.Watch(nullptr);
        }
        const std::string_view head = FCopier.Copy(source, entry, sourcePath, *FChunk, [this] {
            if (FHost.AbortRequested())
                throw TRunAborted(FOutput.Path());
        });
        // What the head tells first, as the checks before a run tell it.
        FHost.FileRead(sourcePath, name, entry.Size, head);
        if (const std::optional<TFinding> oversize = OversizeFinding(entry.Size, FLimit))
            FHost.FileNoticed(sourcePath, *oversize);
        FLoader->AppendImage(name, placed.Chunk, placed.Offset, placed.Length);
        FHost.FilePacked(entry.Size);
        FSummary.Bytes += entry.Size;
        ++FSummary.Files;
    }

    // The files packed before a failure stay in their chunk; a failure to
    // write them is the same failure told once.
    void KeepPacked() noexcept
    {
        try {
            if (FChunk)
                FCopier.Flush(*FChunk);
        } catch (...) {
        }
    }

    const TRunRows& FRows;
    const std::int64_t FLimit;
    TRunHost& FHost;
    TOutputFolder FOutput;
    TSourceFolders FSources;
    std::unique_ptr<TLoaderTemplate> FLoader;
    TChunker FChunker;
    std::optional<TOutputFile> FChunk;
    TFileCopier FCopier;
    // The chunk FChunk is, and whether the host still watches the chunks.
    std::int32_t FChunkNo = 1;
    bool FWatched = true;
    const TFileCopier::TWritten FWritten = [this](const char* bytes, std::size_t length) {
        FHost.ChunkWritten(FChunkNo, bytes, length);
    };
    TRunSummary FSummary;
};

TRunSummary Run(const TRunRows& rows, const std::string& outputFolder, const std::string& chunkSizeText,
                TRunHost& host, const TLoaderOptions& loader, const TPackRun::TWhileHeld& whileHeld)
{
    const bool listWasFilled = rows.Count() > 0;
    if (!listWasFilled)
        host.ShowWarning(EmptyListWarning, EmptyListCaption);
    host.StartRun();

    TRunSummary summary;
    {
        // Let go of the folder before the host announces the end: another
        // run may start while the completion message is shown.
        TRun run(rows, outputFolder, chunkSizeText, host, loader);
        if (!run.Prepare())
            return TRunSummary{.Refused = true};
        const auto rowCount = static_cast<std::int64_t>(rows.Count());
        for (std::int64_t row = 0; row < rowCount && host.KeepRunning(); ++row) {
            run.Pack(static_cast<std::size_t>(row));
            host.ReportProgress(static_cast<int>((row + 1) * 100 / rowCount));
        }
        summary = run.Finish(whileHeld);
    }
    host.FinishRun(listWasFilled);
    return summary;
}

} // namespace

TRunSummary TPackRun::Execute(const TRunRows& rows, const std::string& outputFolder,
                              const std::string& chunkSizeText, TRunHost& host, const TLoaderOptions& loader,
                              const TWhileHeld& whileHeld)
{
    try {
        return Run(rows, outputFolder, chunkSizeText, host, loader, whileHeld);
    } catch (const std::bad_alloc&) {
        host.RunFailed();
        throw TGlimpakError("Out of memory while packing into " + outputFolder);
    } catch (...) {
        host.RunFailed();
        throw;
    }
}

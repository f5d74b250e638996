#include "core/PackRun.h"

#include "core/ChunkPlan.h"
#include "core/CrLfWriter.h"
#include "core/EngineTexts.h"
#include "core/FileComparison.h"
#include "core/FileCopy.h"
#include "core/ImageFindings.h"
#include "core/ImageHead.h"
#include "core/IntegerText.h"
#include "core/LoaderOptions.h"
#include "core/OutputFolder.h"
#include "core/OutputNames.h"
#include "core/Path.h"
#include "core/ReplacedFile.h"
#include "core/RunAborted.h"
#include "core/SourceFile.h"
#include "core/UnchangedChunks.h"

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
// Returns the number of chunks the run will write, 0 when the folder holds
// no earlier output; the sources are compared with the old chunks as they
// are opened.
std::int32_t CheckSourcesBeforeReplacing(const TRunRows& rows, const TOutputFolder& output,
                                         std::int64_t limit, const std::string& textName,
                                         TSourceFolders& sources, TUnchangedChunks& unchanged,
                                         const TUnchangedChunks::TBetweenBlocks& betweenBlocks)
{
    // A run never has more chunks than files and one.
    const std::int32_t most = static_cast<std::int32_t>(std::min<std::size_t>(rows.Count() + 1, INT32_MAX));
    const std::map<Disk::TFileId, TOutputFolder::TReplaceable> replaceable = output.Replaceable(most,
                                                                                                textName);
    if (replaceable.empty())
        return 0;
    std::vector<std::pair<Disk::TFileId, std::size_t>> found;
    TChunker chunker;
    unchanged = TUnchangedChunks(output.Handle());
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        Disk::TEntry entry;
        const std::string name(rows.Name(i));
        const Disk::THandle source = sources.Open(rows.Folder(i), name, JoinPath(rows.Folder(i), name),
                                                  entry);
        found.emplace_back(entry.Id, i);
        unchanged.Add(source, entry, chunker.Place(entry.Size, limit), betweenBlocks);
    }
    unchanged.Finish();
    for (const auto& [id, row] : found)
        if (const auto match = replaceable.find(id);
            match != replaceable.end() && match->second.ChunkNo <= chunker.ChunkNo())
            throw TGlimpakError("Cannot pack " + JoinPath(rows.Folder(row), std::string(rows.Name(row))) +
                                ": it is the same file as the output " + match->second.Path);
    return chunker.ChunkNo();
}

// Every output the run will write over may be replaced, before any goes: the
// text and the chunks that are not left as they are.
void CheckOutputsBeforeReplacing(const TOutputFolder& output, const TOutputFolder& textFolder,
                                 std::int32_t chunks, const std::string& textName,
                                 const TUnchangedChunks& unchanged)
{
    textFolder.RequireReplaceable(textName);
    for (std::int32_t chunk = 1; chunk <= chunks; ++chunk)
        if (!unchanged.Unchanged(chunk))
            output.RequireReplaceable(ChunkName(chunk));
}

// Whether both paths name one folder, links followed.
bool IsSameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    Disk::TEntry first;
    Disk::TEntry second;
    return Disk::Stat(a, true, first).Ok() && Disk::Stat(b, true, second).Ok() && first.Id == second.Id;
}

// Asks before replacing an existing file; true when it is absent or may go.
bool MayReplace(const TOutputFolder& output, const std::string& name, TRunHost& host)
{
    return !output.ExistsForUpdate(name) || host.ConfirmOverwrite(OverwriteQuestion(output.PathOf(name)));
}

// Whether the text would come out as the old one is, line ends and all.
bool SameText(const TLoaderTemplate& loader, TFileComparison& old)
{
    loader.WriteTo([&old](const char* data, std::size_t length) {
        for (const char* end = data + length; data < end && old.Matching();) {
            const char* line = std::find(data, end, '\n');
            old.Put(data, static_cast<std::size_t>(line - data));
            if (line < end)
                old.Put("\r\n", 2);
            data = line + (line < end ? 1 : 0);
        }
    });
    return old.Same();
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
        const std::string classFolder = LoaderFolder(loader, outputFolder);
        if (!IsSameFolder(classFolder, outputFolder))
            FClassFolder.emplace(classFolder, TOutputFolder::TUse::Shared, FLoader->FileName());
    }

    // The checks before anything is changed, and the questions; false when
    // an overwrite was refused.
    bool Prepare()
    {
        const std::string textName = FLoader->FileName();
        const std::int32_t chunks = CheckSourcesBeforeReplacing(FRows, FOutput, FLimit, textName, FSources,
                                                                FUnchanged, [this] { StopIfAborted(); });
        // A text part left by a killed run goes; anything else under its name
        // fails the run now, before anything is asked or replaced.
        TOutputFolder& textFolder = TextFolder();
        textFolder.ClearLeftover(PartName(textName));
        textFolder.RequireFree(PartName(textName));
        CheckOutputsBeforeReplacing(FOutput, textFolder, std::max(chunks, 1), textName, FUnchanged);
        // Both questions are answered before either file goes: a no to the
        // second keeps the first file too.
        if (!MayReplace(FOutput, ChunkName(1), FHost) || !MayReplace(textFolder, textName, FHost))
            return false;
        if (textFolder.ExistsForUpdate(textName))
            FOldText.emplace(CompareWithFileAt(textFolder.Handle(), textName));
        if (!FUnchanged.Unchanged(1))
            HoldFirstChunk();
        FLoader->Begin();
        if (!FUnchanged.Unchanged(1))
            FChunk = FOutput.Create(ChunkName(1));
        return true;
    }

    void Pack(std::size_t position)
    {
        const std::string& folder = FRows.Folder(position);
        const std::string name(FRows.Name(position));
        const std::string sourcePath = JoinPath(folder, name);
        try {
            PackFile(position, name, folder, sourcePath);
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
        CutKeptChunk();
        CloseChunk();
        // An old text of the same bytes goes back as it was, times and all.
        const bool same = FOldText && SameText(*FLoader, *FOldText);
        // Let go first: some file systems keep an open file's folder from
        // being removed.
        FOldText.reset();
        if (!same || (FTextHeld && !TextFolder().PutBack(FLoader->FileName()))) {
            HoldOldText();
            WriteLoaderText(*FLoader, TextFolder());
        }
        FOutput.FinishRemovals();
        if (FClassFolder)
            FClassFolder->FinishRemovals();
        if (whileHeld)
            whileHeld(FOutput, FSummary);
        return FSummary;
    }

private:
    TOutputFolder& TextFolder() { return FClassFolder ? *FClassFolder : FOutput; }

    // The old text steps aside before the first chunk is written, so that a
    // run killed after that leaves no text that reads chunks it did not
    // write; it stays held until the new one is composed, and goes back as it
    // was when their bytes are the same. A run that writes nothing never
    // moves it.
    void HoldOldText()
    {
        if (FTextHeld)
            return;
        FTextHeld = true;
        const std::string textName = FLoader->FileName();
        TOutputFolder& textFolder = TextFolder();
        if (textFolder.ExistsForUpdate(textName))
            textFolder.Hold(textName);
        textFolder.RequireFree(textName);
    }

    // The text first, so that a name under it that cannot be freed fails
    // before the chunk moves; if either fails, both are put back.
    void HoldFirstChunk()
    {
        try {
            HoldOldText();
            if (FOutput.ExistsForUpdate(ChunkName(1)))
                FOutput.Hold(ChunkName(1));
        } catch (...) {
            TextFolder().PutBack(FLoader->FileName());
            throw;
        }
        FOutput.Release(ChunkName(1));
    }

    // A run stopped inside a chunk it was leaving as it is writes that chunk
    // anew, as long as what it packed: the loader reads each chunk at its
    // packed length.
    void CutKeptChunk()
    {
        const auto done = static_cast<std::size_t>(FSummary.Files);
        if (FChunk || done >= FRows.Count() || FUnchanged.ChunkOf(done) != FChunker.ChunkNo())
            return;
        HoldOldText();
        FChunk = FOutput.Replace(ChunkName(FChunker.ChunkNo()));
        for (std::size_t row = FChunkFirstRow; row < done; ++row) {
            const std::string& folder = FRows.Folder(row);
            const std::string name(FRows.Name(row));
            const std::string sourcePath = JoinPath(folder, name);
            Disk::TEntry entry;
            const Disk::THandle source = FSources.Open(folder, name, sourcePath, entry);
            if (FUnchanged.Changed(row, entry))
                throw TGlimpakError("File " + sourcePath + " changed while it was being packed");
            FCopier.Copy(source, entry, sourcePath, *FChunk, [this] { StopIfAborted(); });
        }
    }

    void StopIfAborted() const
    {
        if (FHost.AbortRequested())
            throw TRunAborted(FOutput.Path());
    }

    void CloseChunk()
    {
        if (!FChunk)
            return;
        FCopier.Flush(*FChunk);
        FChunk->Close();
        FChunk.reset();
    }

    void PackFile(std::size_t position, const std::string& name, const std::string& folder,
                  const std::string& sourcePath)
    {
        FHost.BeginFile();
        // A file of a chunk left as it is is only looked at.
        Disk::TEntry entry;
        Disk::THandle source;
        if (!FUnchanged.Kept(position) || !FSources.Look(folder, name, entry))
            source = FSources.Open(folder, name, sourcePath, entry);
        // Compared before the run, it is packed as it was then, or not at all:
        // the chunks left as they are hold its bytes of then, at their places.
        if (FUnchanged.Changed(position, entry))
            throw TGlimpakError("File " + sourcePath + " changed while it was being packed");
        const TPlacement placed = FChunker.Place(entry.Size, FLimit);
        if (FChunker.OpenedChunk()) {
            CloseChunk();
            FChunkFirstRow = position;
            FLoader->AppendChunkEnd(placed.Chunk - 1, FChunker.ClosedLength());
            FOutput.BeginRemovals();
            if (!FUnchanged.Unchanged(placed.Chunk)) {
                HoldOldText();
                FChunk = FOutput.Replace(ChunkName(placed.Chunk));
            }
            FLoader->AppendChunkStart(placed.Chunk);
        }
        FHost.FilePlaced(sourcePath, placed);
        const std::string_view head = !FChunk ? FUnchanged.Head(position)
                                              : FCopier.Copy(source, entry, sourcePath, *FChunk,
                                                             [this] { StopIfAborted(); });
        // What the head tells first, as the checks before a run tell it.
        FHost.FileRead(sourcePath, name, entry.Size, head);
        if (const std::optional<TFinding> oversize = OversizeFinding(entry.Size, FLimit))
            FHost.FileNoticed(sourcePath, *oversize);
        FLoader->NoteHeader(ImageHeaderOf(head));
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
    // The package folder of a class written into the game's source tree.
    std::optional<TOutputFolder> FClassFolder;
    TSourceFolders FSources;
    std::unique_ptr<TLoaderTemplate> FLoader;
    TChunker FChunker;
    TUnchangedChunks FUnchanged;
    std::optional<TFileComparison> FOldText;
    bool FTextHeld = false;
    // None while the chunk in hand is left as it is.
    std::optional<TOutputFile> FChunk;
    std::size_t FChunkFirstRow = 0;
    TFileCopier FCopier;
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

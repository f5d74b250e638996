#include "PackRun.h"

#include "ChunkPlan.h"
#include "EngineTexts.h"
#include "IntegerText.h"
#include "LoaderText.h"
#include "OutputFile.h"
#include "OutputNames.h"
#include "Path.h"
#include "SourceFile.h"

#include <memory>
#include <unistd.h>

namespace {

// Asks before replacing an existing file and deletes it on yes.
bool MayReplace(const std::string& path, TRunHost& host)
{
    if (!FileExistsForUpdate(path))
        return true;
    if (!host.ConfirmOverwrite(OverwriteQuestion(path)))
        return false;
    unlink(path.c_str());
    return true;
}

// The loader text is Java source on a text-mode file: "\r\n" line ends.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

TRunSummary TPackRun::Execute(const std::vector<TFileRow>& rows, const std::string& outputFolder,
                              const std::string& chunkSizeText, TRunHost& host)
{
    TRunSummary summary;
    const bool listWasFilled = !rows.empty();
    if (!listWasFilled)
        host.ShowWarning(EmptyListWarning, EmptyListCaption);
    host.StartRun();

    const std::string textPath = JoinPath(outputFolder, TextFileName);
    if (!MayReplace(JoinPath(outputFolder, ChunkName(1)), host) || !MayReplace(textPath, host)) {
        summary.Refused = true;
        return summary;
    }

    TLoaderText loader;
    loader.Begin();
    TChunker chunker;
    auto chunk = std::make_unique<TOutputFile>(JoinPath(outputFolder, ChunkName(1)));
    TOutputFile textFile(textPath);

    TSourceBuffer source;
    std::int64_t filesDone = 0;
    const auto rowCount = static_cast<std::int64_t>(rows.size());
    for (auto row = rows.begin(); row != rows.end() && host.KeepRunning(); ++row) {
        const std::string sourcePath = JoinPath(row->Folder, row->Name);
        host.BeginFile();
        source.Load(sourcePath);
        const auto size = static_cast<std::int64_t>(source.Size());
        const std::int64_t limit = std::int64_t{StrToInt(chunkSizeText)} * 1024;
        const TPlacement placed = chunker.Place(size, limit);
        if (chunker.OpenedChunk()) {
            chunk->Close();
            loader.AppendChunkEnd(placed.Chunk - 1, chunker.ClosedLength());
            chunk = std::make_unique<TOutputFile>(JoinPath(outputFolder, ChunkName(placed.Chunk)));
            loader.AppendChunkStart(placed.Chunk);
        }
        chunk->Write(source.Data(), source.Size());
        loader.AppendImage(row->Name, placed.Chunk, placed.Offset, placed.Length);
        host.FilePacked(size);
        ++filesDone;
        summary.Bytes += size;
        host.ReportProgress(static_cast<int>(filesDone * 100 / rowCount));
    }

    const std::int32_t chunkNo = chunker.ChunkNo();
    loader.Finish(chunkNo, chunker.ChunkLength());
    const std::string text = WithCrLf(loader.Compose());
    textFile.Write(text.data(), text.size());
    chunk->Close();
    textFile.Close();

    summary.Files = static_cast<std::int32_t>(filesDone);
    summary.Chunks = chunkNo;
    host.FinishRun(listWasFilled);
    return summary;
}

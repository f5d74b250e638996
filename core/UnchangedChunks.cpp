/*
 * Compares the sources, row by row, with the chunk files already in the output folder, and keeps
 * one verdict per chunk. Add feeds each source's blocks to the comparison of the chunk it falls
 * in, and a row of a later chunk closes the one before. Rows must therefore come in chunk order,
 * and Finish must follow the last, or its chunk has no verdict.
 */
#include "core/UnchangedChunks.h"

#include "core/ImageHead.h"
#include "core/OutputNames.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t Block = std::size_t{256} << 10;

} // namespace

TUnchangedChunks::TUnchangedChunks(const Disk::THandle& output)
    : FOutput(&output), FChunk(std::make_unique<TFileComparison>(CompareWithFileAt(output, ChunkName(1)))),
      FBuffer(new (std::nothrow) char[Block])
{
}

void TUnchangedChunks::Add(const Disk::THandle& source, const Disk::TEntry& entry, const TPlacement& placed,
                           const TBetweenBlocks& betweenBlocks)
{
    // Stamp, chunk number and head slot are added before any return, so all three stay indexed by
    // row.
    FStamps.push_back(TStamp{entry.Size, entry.Modified, entry.Changed});
    FChunkOf.push_back(placed.Chunk);
    FHeads.resize(FHeads.size() + ImageHeadLength);
    // With no verdicts yet and a row placed in chunk 3, this closes chunks 1 and 2 and leaves 3
    // open.
    while (static_cast<std::int32_t>(FUnchanged.size()) + 1 < placed.Chunk) {
        EndChunk();
        FChunk->Restart(
            CompareWithFileAt(*FOutput, ChunkName(static_cast<std::int32_t>(FUnchanged.size()) + 1)));
    }
    // A source that cannot be read whole is named by the run when it comes
    // to it; here it only makes its chunk one to write.
    for (std::int64_t left = entry.Size; left > 0 && FChunk->Matching() && FBuffer;) {
        betweenBlocks();
        std::size_t got = 0;
        const auto asked = static_cast<std::size_t>(std::min<std::int64_t>(left, Block));
        if (!Disk::Read(source, FBuffer.get(), asked, got).Ok() || got == 0) {
            FChunk->Differ();
            return;
        }
        // Only the first block holds the head.
        if (left == entry.Size)
            std::copy_n(FBuffer.get(), std::min(got, ImageHeadLength), FHeads.end() - ImageHeadLength);
        FChunk->Put(FBuffer.get(), got);
        left -= static_cast<std::int64_t>(got);
    }
    // Without a buffer nothing was compared, so the chunk must be written.
    if (!FBuffer)
        FChunk->Differ();
}

void TUnchangedChunks::Finish()
{
    if (FChunk)
        EndChunk();
    FChunk.reset();
}

void TUnchangedChunks::EndChunk()
{
    FUnchanged.push_back(FChunk->Same());
}

bool TUnchangedChunks::Changed(std::size_t row, const Disk::TEntry& now) const
{
    if (row >= FStamps.size())
        return false;
    const TStamp& was = FStamps[row];
    Disk::TEntry then;
    then.Size = was.Size;
    then.Modified = was.Modified;
    then.Changed = was.Changed;
    return Disk::Differs(then, now);
}

std::string_view TUnchangedChunks::Head(std::size_t row) const
{
    // A file shorter than the slot gives only its own bytes, not the zero padding.
    const auto length = static_cast<std::size_t>(std::min<std::int64_t>(FStamps[row].Size, ImageHeadLength));
    return std::string_view(FHeads).substr(row * ImageHeadLength, length);
}

bool TUnchangedChunks::Unchanged(std::int32_t chunkNo) const
{
    return chunkNo >= 1 && static_cast<std::size_t>(chunkNo) <= FUnchanged.size() && FUnchanged[chunkNo - 1];
}

/*
 * Works out what a pack costs a phone in heap, decoded images and JAR bytes, and words the result
 * as one line of text. The two functions that measure deflated sizes hand DeflatedChunks a
 * callback that streams one chunk's bytes into a deflater, from the source files in one case and
 * from the written chunks in the other. PackCost then combines such sizes with the plan and the
 * image headers, and CostText turns its result into text. Chunks are indexed from 0 in the loops
 * here but numbered from 1 in plans, file names and messages.
 */
#include "cli/PackCost.h"

#include "cli/DeflatedChunks.h"
#include "cli/DeflatedSize.h"
#include "core/Error.h"
#include "core/OutputNames.h"
#include "core/Path.h"
#include "core/SourceFile.h"

#include <algorithm>
#include <utility>

namespace {

// Feeds what is left of an open file to the chunk's deflater.
void AddAll(const Disk::THandle& file, const std::string& path, TDeflatedSize& deflated,
            std::vector<char>& buffer)
{
    for (;;) {
        std::size_t got = 0;
        if (const Disk::TStatus read = Disk::Read(file, buffer.data(), buffer.size(), got); !read.Ok())
            throw TGlimpakError("Cannot read file " + path, read.Reason());
        // A read of 0 bytes marks the end, so the buffer must not be empty; an empty file adds
        // nothing to the chunk.
        if (got == 0)
            return;
        deflated.Add(buffer.data(), got);
    }
}

// Feeds a whole source to the chunk's deflater.
void AddFile(TSourceFolders& folders, const std::string& folder, const std::string& name,
             TDeflatedSize& deflated, std::vector<char>& buffer)
{
    const std::string path = JoinPath(folder, name);
    Disk::TEntry entry;
    AddAll(folders.Open(folder, name, path, entry), path, deflated, buffer);
}

std::string Bytes(std::int64_t count)
{
    // A sum capped at SizeCeiling may stand for a larger one, so it is worded as a lower bound.
    if (count == SizeCeiling)
        return "at least " + std::to_string(count) + " bytes";
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

} // namespace

TPackCost PackCost(const TChunkPlan& plan, std::vector<std::optional<TImageHeader>> images,
                   std::vector<std::int64_t> deflated)
{
    TPackCost cost;
    // The comparison is strict, so the first of equally large chunks is named: lengths 600, 700,
    // 700 give chunk 2. With no chunks the defaults stay, 0 bytes and chunk 1.
    for (std::size_t k = 0; k < plan.ChunkLengths.size(); ++k)
        if (plan.ChunkLengths[k] > cost.PeakHeap) {
            cost.PeakHeap = plan.ChunkLengths[k];
            cost.PeakChunk = static_cast<std::int32_t>(k + 1);
        }
    for (const std::optional<TImageHeader>& image : images) {
        // An image without a header is counted but adds to neither sum, so both totals cover the
        // known images only.
        if (!image) {
            ++cost.UnknownImages;
            continue;
        }
        cost.Decoded16 = CappedSum(cost.Decoded16, TPackCost::DecodedSize(*image, 16));
        cost.Decoded32 = CappedSum(cost.Decoded32, TPackCost::DecodedSize(*image, 32));
    }
    cost.Images = std::move(images);
    for (const std::int64_t size : deflated)
        cost.DeflatedTotal += size;
    cost.Deflated = std::move(deflated);
    return cost;
}

std::vector<std::int64_t> PlannedDeflatedSizes(const TRunRows& rows, const TChunkPlan& plan)
{
    // Where each chunk's files begin in the plan, and where the last ends.
    std::vector<std::size_t> starts(plan.ChunkLengths.size() + 1, plan.Files.size());
    // Walking backwards leaves each chunk with the lowest index among its files. Chunk numbers
    // must start at 1, or the subtraction wraps.
    for (std::size_t i = plan.Files.size(); i-- > 0;)
        starts[static_cast<std::size_t>(plan.Files[i].Chunk) - 1] = i;
    // A chunk without files takes the start of the next one, which makes its range empty. Files in
    // chunks 1, 1, 3 give starts 0, 3, 2, 3 after the walk above and 0, 2, 2, 3 here, so chunk 2
    // covers nothing.
    for (std::size_t k = plan.ChunkLengths.size(); k-- > 0;)
        starts[k] = std::min(starts[k], starts[k + 1]);
    const auto feed = [&](std::size_t k, TDeflatedSize& deflated, std::vector<char>& buffer) {
        // Local to the call, so chunks fed from different threads share no folder state.
        TSourceFolders folders;
        for (std::size_t i = starts[k]; i < starts[k + 1]; ++i)
            AddFile(folders, rows.Folder(i), std::string(rows.Name(i)), deflated, buffer);
    };
    try {
        return DeflatedChunks(plan.ChunkLengths.size(), feed);
    } catch (const TGlimpakError&) {
        // Each thread holds a source open: a process short of descriptors
        // gets the figures from one at a time, or the failure of that one.
        return DeflatedChunks(plan.ChunkLengths.size(), feed, true);
    }
}

std::vector<std::int64_t> WrittenDeflatedSizes(const std::string& outputFolder, std::size_t chunks)
{
    const auto feed = [&](std::size_t k, TDeflatedSize& deflated, std::vector<char>& buffer) {
        TSourceFolders folders;
        // Index 0 reads the file of chunk 1.
        AddFile(folders, outputFolder, ChunkName(static_cast<std::int32_t>(k + 1)), deflated, buffer);
    };
    try {
        return DeflatedChunks(chunks, feed);
    } catch (const TGlimpakError&) {
        // Short of descriptors: one chunk open at a time.
        return DeflatedChunks(chunks, feed, true);
    }
}

std::string DeflatedLeftOutText(TChunkDeflater::TMissing missing)
{
    switch (missing) {
    case TChunkDeflater::TMissing::TooLarge:
        return "the chunks' size in the JAR is left out above " + std::to_string(PhonePackBytes >> 20) +
               " MiB, more than a phone takes (--jar-budget=KB or --plan works it out)";
    case TChunkDeflater::TMissing::OutOfMemory:
        return "the chunks' size in the JAR is left out: not enough memory to deflate them";
    // Both fall through to the empty text, which CostText takes as nothing to add.
    case TChunkDeflater::TMissing::Nothing:
    case TChunkDeflater::TMissing::ReadBack: // deflated from the chunks instead
        break;
    }
    return {};
}

std::string CostText(const TPackCost& cost)
{
    std::string text = "on the phone: " + Bytes(cost.PeakHeap) + " of heap at the peak for the array of " +
                       ChunkName(cost.PeakChunk) + "; the images decoded take " + Bytes(cost.Decoded16) +
                       " at 16 bits per pixel, " + Bytes(cost.Decoded32) + " at 32";
    if (cost.UnknownImages > 0)
        text += " (" + std::to_string(cost.UnknownImages) + (cost.UnknownImages == 1 ? " image" : " images") +
                " of a size their header does not tell)";
    // Measured sizes win over a reason for leaving them out; with neither, the line ends after the
    // image figures.
    if (!cost.Deflated.empty())
        text += "; the chunks take " + Bytes(cost.DeflatedTotal) + " of the JAR deflated";
    else if (!cost.DeflatedLeftOut.empty())
        text += "; " + cost.DeflatedLeftOut;
    return text + "\n";
}

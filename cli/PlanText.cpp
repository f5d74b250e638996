/*
 * Lays a packing out as text for people. PlanText walks the files in order and puts a chunk's
 * heading before the first file in it, so the files must be sorted by chunk; the totals and the
 * stale chunks, named by ChunkRangeText, come last.
 */
#include "cli/PlanText.h"

#include "core/OutputNames.h"
#include "core/Path.h"
#include "core/PrintableText.h"

#include <cstdio>

namespace {

std::string Counted(std::int64_t count, const char* singular, const char* plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// Gives the fill in whole per cent, rounded down: 966 of 1024 bytes is 94%, and 3033 of 2048 is
// 148% with the note on the larger file. A limit of 0 leaves the percentage out, which would
// divide by zero.
std::string ChunkLine(std::int32_t number, std::int64_t length, std::int64_t limit)
{
    std::string line = ChunkName(number) + ": " + std::to_string(length) + " of " + std::to_string(limit) +
                       " bytes";
    if (limit > 0)
        line += " (" + std::to_string(length * 100 / limit) + "%" +
                (length > limit ? ", one file larger than the chunk size" : "") + ")";
    return line + "\n";
}

std::string FileLine(const TPlacement& placed, const TRunRows& rows, std::size_t i)
{
    char columns[64];
    std::snprintf(columns, sizeof columns, "  %12lld %12lld  ", static_cast<long long>(placed.Offset),
                  static_cast<long long>(placed.Length));
    return columns + PrintableText(JoinPath(rows.Folder(i), std::string(rows.Name(i)))) + "\n";
}

} // namespace

// The list must not be empty, as front() needs an element; PlanText checks that first. Numbers 5,
// 8 and 9 give the two ends and "(3 files)", though 6 and 7 are absent.
std::string ChunkRangeText(const std::vector<std::int32_t>& numbers)
{
    if (numbers.size() == 1)
        return ChunkName(numbers.front());
    return ChunkName(numbers.front()) + " to " + ChunkName(numbers.back()) + " (" +
           Counted(static_cast<std::int64_t>(numbers.size()), "file", "files") + ")";
}

std::string PlanText(const TPacking& packing, bool prune)
{
    const std::int64_t limit = ChunkLimit(packing.ChunkSize);
    const TChunkPlan& plan = packing.Chunks;
    char header[64];
    std::snprintf(header, sizeof header, "  %12s %12s  %s\n", "offset", "length", "file");
    std::string text = header;
    std::int32_t shown = 0;
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < plan.Files.size(); ++i) {
        const TPlacement& placed = plan.Files[i];
        // shown counts the headings written so far. With 1 shown and a file in chunk 3, those of 2
        // and 3 are written before it.
        for (; shown < placed.Chunk; ++shown)
            text += ChunkLine(shown + 1, plan.ChunkLengths[static_cast<std::size_t>(shown)], limit);
        text += FileLine(placed, packing.Rows, i);
        bytes += placed.Length;
    }
    // Chunks after the last file's still get their headings.
    for (; static_cast<std::size_t>(shown) < plan.ChunkLengths.size(); ++shown)
        text += ChunkLine(shown + 1, plan.ChunkLengths[static_cast<std::size_t>(shown)], limit);

    text += Counted(static_cast<std::int64_t>(plan.Files.size()), "file", "files") + " in " +
            Counted(static_cast<std::int64_t>(plan.ChunkLengths.size()), "chunk", "chunks") + ", " +
            Counted(bytes, "byte", "bytes") + "; chunk size " + std::to_string(packing.ChunkSize) + " KB (" +
            std::to_string(limit) + " bytes); into " + PrintableText(packing.OutputFolder) + "\n";
    if (!packing.StaleChunks.empty())
        text += ChunkRangeText(packing.StaleChunks) + " from an earlier run " +
                (prune ? "would be removed (--prune)" : "would stay beside the output") + "\n";
    return text;
}

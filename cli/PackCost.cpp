#include "PackCost.h"

#include "DeflatedSize.h"
#include "Error.h"
#include "OutputNames.h"
#include "Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Feeds a whole file to the chunk's deflater.
void AddFile(const std::string& path, TDeflatedSize& deflated, std::vector<char>& buffer)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw TGlimpakError("Cannot open file " + path, std::strerror(errno));
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const int error = errno;
            close(fd);
            if (got < 0)
                throw TGlimpakError("Cannot read file " + path, std::strerror(error));
            return;
        }
        deflated.Add(buffer.data(), static_cast<std::size_t>(got));
    }
}

std::string Bytes(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

} // namespace

TPackCost PackCost(const TChunkPlan& plan, std::vector<std::optional<TImageHeader>> images,
                   std::vector<std::int64_t> deflated)
{
    TPackCost cost;
    for (std::size_t k = 0; k < plan.ChunkLengths.size(); ++k)
        if (plan.ChunkLengths[k] > cost.PeakHeap) {
            cost.PeakHeap = plan.ChunkLengths[k];
            cost.PeakChunk = static_cast<std::int32_t>(k + 1);
        }
    for (const std::optional<TImageHeader>& image : images) {
        if (!image) {
            ++cost.UnknownImages;
            continue;
        }
        cost.Decoded16 += TPackCost::DecodedSize(*image, 16);
        cost.Decoded32 += TPackCost::DecodedSize(*image, 32);
    }
    cost.Images = std::move(images);
    for (const std::int64_t size : deflated)
        cost.DeflatedTotal += size;
    cost.Deflated = std::move(deflated);
    return cost;
}

std::vector<std::int64_t> PlannedDeflatedSizes(const std::vector<TFileRow>& rows, const TChunkPlan& plan)
{
    std::vector<std::int64_t> sizes;
    std::vector<char> buffer(1 << 20);
    std::size_t i = 0;
    for (std::size_t k = 0; k < plan.ChunkLengths.size(); ++k) {
        TDeflatedSize deflated;
        for (; i < rows.size() && plan.Files[i].Chunk == static_cast<std::int32_t>(k + 1); ++i)
            AddFile(JoinPath(rows[i].Folder, rows[i].Name), deflated, buffer);
        sizes.push_back(deflated.Finish());
    }
    return sizes;
}

std::vector<std::int64_t> WrittenDeflatedSizes(const std::string& outputFolder, std::int32_t chunks)
{
    std::vector<std::int64_t> sizes;
    for (std::int32_t n = 1; n <= chunks; ++n)
        sizes.push_back(DeflatedFileSize(JoinPath(outputFolder, ChunkName(n))));
    return sizes;
}

std::string CostText(const TPackCost& cost)
{
    std::string text = "on the phone: " + Bytes(cost.PeakHeap) + " of heap at the peak for the array of " +
                       ChunkName(cost.PeakChunk) + "; the images decoded take " + Bytes(cost.Decoded16) +
                       " at 16 bits per pixel, " + Bytes(cost.Decoded32) + " at 32";
    if (cost.UnknownImages > 0)
        text += " (" + std::to_string(cost.UnknownImages) + (cost.UnknownImages == 1 ? " image" : " images") +
                " of a size their header does not tell)";
    if (!cost.Deflated.empty())
        text += "; the chunks take " + Bytes(cost.DeflatedTotal) + " of the JAR deflated";
    return text + "\n";
}

#include "core/LoaderCodeSize.h"

namespace {

// The plan of the first images only, as a run of those alone would make it.
TChunkPlan FirstImages(const TChunkPlan& plan, std::int64_t images)
{
    TChunkPlan first;
    if (images == 0) {
        first.ChunkLengths = {0};
        return first;
    }
    first.Files.assign(plan.Files.begin(), plan.Files.begin() + images);
    const TPlacement& last = first.Files.back();
    first.ChunkLengths.assign(plan.ChunkLengths.begin(), plan.ChunkLengths.begin() + last.Chunk);
    first.ChunkLengths.back() = last.Offset + last.Length;
    return first;
}

} // namespace

std::int64_t MaxLoaderImages(const TChunkPlan& plan, const TLoaderCodeSize& size)
{
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    if (size.Fits(plan))
        return images;
    // The code grows with every image: the most that fit lie between.
    std::int64_t fits = 0;
    std::int64_t fails = images;
    while (fails - fits > 1) {
        const std::int64_t middle = fits + (fails - fits) / 2;
        (size.Fits(FirstImages(plan, middle)) ? fits : fails) = middle;
    }
    return fits;
}

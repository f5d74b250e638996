#include "core/ClassCodeSize.h"

#include "core/ClassParts.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

// The class's highest constant pool index as javac 17 numbers it: a fixed
// part for the class's own code, then 3 entries for each image's field, 2
// for each chunk's resource name, 5 for each part (its method and its names)
// and one for each different int beyond sipush.
std::int64_t TClassCodeSize::PoolIndex(const TChunkPlan& plan)
{
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    const auto chunks = static_cast<std::int64_t>(plan.ChunkLengths.size());
    std::unordered_set<std::int64_t> pooled;
    for (const std::int64_t length : plan.ChunkLengths)
        if (!IsShortInt(length))
            pooled.insert(length);
    // The parts as the class cuts them by their code; very long names can
    // make one more, 5 entries.
    TClassParts parts;
    std::int32_t chunk = 0;
    for (std::int64_t i = 0; i < images; ++i) {
        const TPlacement& placed = plan.Files[static_cast<std::size_t>(i)];
        for (; chunk < placed.Chunk; ++chunk)
            parts.Add(ClassReadCode, 0);
        parts.Add(ClassImageCode, 0);
        if (!IsShortInt(placed.Length))
            pooled.insert(placed.Length);
    }
    constexpr std::int64_t Fixed = 161;
    return Fixed + 3 * images + 2 * chunks +
           5 * std::max<std::int64_t>(1, static_cast<std::int64_t>(parts.Count())) +
           static_cast<std::int64_t>(pooled.size());
}

#pragma once

#include "cli/Packing.h"

#include <string>

// The packing for people: under each chunk, with its fill against the chunk
// size, the offset, length and path of every file in it; then the totals and
// the chunks an earlier run leaves behind. Control characters in names are
// escaped (PrintableText.h).
std::string PlanText(const TPacking& packing, bool prune);

// "MixImage_5.dat" or "MixImage_5.dat to MixImage_9.dat (5 files)".
std::string ChunkRangeText(const std::vector<std::int32_t>& numbers);

#pragma once

#include "core/Finding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The heap a phone is taken to have for one image, 2 MB: what many MIDP 2.0
// phones give a whole application. An image that decodes to more (its width
// times its height times 4 bytes, as phones hold pixels) cannot be held
// there, whatever else is loaded.
inline constexpr std::int64_t DefaultHeapBudgetKb = 2048;

// The checks on one image file from its size and its first ImageHeadLength
// bytes (fewer when the file is shorter): an empty file, a ".png" file that
// is no PNG (its signature and IHDR chunk), the PNG features some older MIDP
// decoders refuse (interlacing, 16-bit samples), and a picture whose header
// gives a decoded size above the heap budget.
std::vector<TFinding> ImageFindings(const std::string& fileName, std::int64_t size, std::string_view head,
                                    std::int64_t heapBudgetKb = DefaultHeapBudgetKb);

// A file larger than the chunk size, which gets a chunk to itself.
std::optional<TFinding> OversizeFinding(std::int64_t size, std::int64_t chunkLimit);

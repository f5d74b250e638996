#pragma once

#include "core/Finding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The checks on one image file from its size and its first ImageHeadLength
// bytes (fewer when the file is shorter): an empty file, a ".png" file that
// is no PNG (its signature and IHDR chunk), and the PNG features many MIDP
// decoders refuse (interlacing, 16-bit samples).
std::vector<TFinding> ImageFindings(const std::string& fileName, std::int64_t size, std::string_view head);

// A file larger than the chunk size, which gets a chunk to itself.
std::optional<TFinding> OversizeFinding(std::int64_t size, std::int64_t chunkLimit);

#pragma once

#include <cstdint>
#include <string>

// The names of the files a run writes into its output folder.

// "MixImage_<n>.dat"
std::string ChunkName(std::int32_t chunkNo);

inline constexpr const char* TextFileName = "MixImageText.txt";

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names of the files a run writes into its output folder.

// "MixImage_<n>.dat"
std::string ChunkName(std::int32_t chunkNo);
// n when the name is exactly ChunkName(n) for some n >= 1 ("MixImage_07.dat"
// and "MixImage_+7.dat" are none of the run's names), else 0.
std::int32_t ChunkNumber(std::string_view name);

inline constexpr const char* TextFileName = "MixImageText.txt";
// The loader text is first written under this name beside its own
// (".MixImageText.txt.part") and renamed when complete, so that a failed or
// stopped run never leaves a partial text under the final name. A name too
// long for that loses its extension: ".NAME.part" for NAME.java.
std::string PartName(const std::string& textName);

// Old files a run replaces are first renamed to this prefix and a number,
// and removed while the run goes on; a name with it that a run finds when it
// begins was left by a run that was killed.
inline constexpr std::string_view AsidePrefix = ".glimpak-old-";

#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The first bytes of an image file: enough for a PNG's signature and its
// whole IHDR chunk (8 + 25 bytes), and for an ILBM's bitmap header. The image
// itself is never decoded.
inline constexpr std::size_t ImageHeadLength = 33;

// What the head tells of the picture.
struct TImageHeader {
    enum class TFormat { Png, Ilbm };
    TFormat Format = TFormat::Png;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // PNG only.
    std::uint8_t BitDepth = 0;
    bool Interlaced = false;

    // What the picture takes decoded at that many bits per pixel. A header
    // may claim up to 2^32 - 1 pixels each way, more than 64 bits hold at 4
    // bytes a pixel: such a size is given as the largest 64-bit number.
    std::int64_t DecodedBytes(int bitsPerPixel) const;
};

inline constexpr std::int64_t SizeCeiling = INT64_MAX;
// a + b, or SizeCeiling where that passes it; neither may be negative.
std::int64_t CappedSum(std::int64_t a, std::int64_t b);

// The PNG signature followed by an IHDR chunk of 13 bytes with a width and
// a height above 0; nothing otherwise.
std::optional<TImageHeader> PngHeader(std::string_view head);
// "FORM", a size, "ILBM" or "PBM ", then a "BMHD" chunk with a width and a
// height above 0; nothing otherwise.
std::optional<TImageHeader> IlbmHeader(std::string_view head);
// Either of them.
std::optional<TImageHeader> ImageHeaderOf(std::string_view head);

// What else the head looks like, for a file that is no PNG: "GIF", "JPEG",
// "BMP", "ILBM", or empty when it is none of these.
std::string OtherFormatOf(std::string_view head);

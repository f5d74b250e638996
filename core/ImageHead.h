#pragma once

#include <cstddef>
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
};

// The PNG signature followed by an IHDR chunk of 13 bytes; nothing otherwise.
std::optional<TImageHeader> PngHeader(std::string_view head);
// "FORM", a size, "ILBM" or "PBM ", then a "BMHD" chunk; nothing otherwise.
std::optional<TImageHeader> IlbmHeader(std::string_view head);
// Either of them.
std::optional<TImageHeader> ImageHeaderOf(std::string_view head);

// What else the head looks like, for a file that is no PNG: "GIF", "JPEG",
// "BMP", "ILBM", or empty when it is none of these.
std::string OtherFormatOf(std::string_view head);

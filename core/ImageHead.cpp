/*
 * Recognises a picture from the first bytes of its file and reads its size from fixed offsets,
 * decoding no pixels. ImageHeaderOf tries PNG and then ILBM, and both readers check the length and
 * the markers before they read a number. OtherFormatOf goes by markers alone and reads no size.
 * Byte counts stop at SizeCeiling instead of overflowing.
 */
#include "core/ImageHead.h"

namespace {

// The caller must have checked that at + count lies within bytes. The cast to an unsigned byte
// keeps values from 0x80 up from sign-extending over the higher bits. The bytes 00 00 01 40 give
// 320.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

constexpr std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

std::int64_t TImageHeader::DecodedBytes(int bitsPerPixel) const
{
    // At most (2^32 - 1)^2, which 64 unsigned bits hold.
    const std::uint64_t pixels = static_cast<std::uint64_t>(Width) * Height;
    const auto bytesPerPixel = static_cast<std::uint64_t>(bitsPerPixel / 8);
    // Dividing the ceiling shows whether the product would pass it without computing it. 100 by 50
    // at 32 bits is 5000 pixels times 4, so 20000.
    if (pixels > static_cast<std::uint64_t>(SizeCeiling) / bytesPerPixel)
        return SizeCeiling;
    return static_cast<std::int64_t>(pixels * bytesPerPixel);
}

std::int64_t CappedSum(std::int64_t a, std::int64_t b)
{
    return a > SizeCeiling - b ? SizeCeiling : a + b;
}

std::optional<TImageHeader> PngHeader(std::string_view head)
{
    // The length test has to come first: substr throws when it starts past the end, and the reads
    // below go up to byte 28.
    if (head.size() < ImageHeadLength || !StartsWith(head, PngSignature) || BigEndian(head, 8, 4) != 13 ||
        head.substr(12, 4) != "IHDR")
        return std::nullopt;
    TImageHeader header;
    header.Width = BigEndian(head, 16, 4);
    header.Height = BigEndian(head, 20, 4);
    header.BitDepth = static_cast<std::uint8_t>(head[24]);
    header.Interlaced = head[28] != 0;
    if (header.Width == 0 || header.Height == 0)
        return std::nullopt;
    return header;
}

std::optional<TImageHeader> IlbmHeader(std::string_view head)
{
    // The height ends at byte 24, so this is all the reads below need.
    if (head.size() < 24 || !StartsWith(head, "FORM") ||
        (head.substr(8, 4) != "ILBM" && head.substr(8, 4) != "PBM ") || head.substr(12, 4) != "BMHD")
        return std::nullopt;
    TImageHeader header;
    header.Format = TImageHeader::TFormat::Ilbm;
    header.Width = BigEndian(head, 20, 2);
    header.Height = BigEndian(head, 22, 2);
    // A picture of no pixels tells no size a phone could use.
    if (header.Width == 0 || header.Height == 0)
        return std::nullopt;
    return header;
}

std::optional<TImageHeader> ImageHeaderOf(std::string_view head)
{
    if (std::optional<TImageHeader> png = PngHeader(head))
        return png;
    return IlbmHeader(head);
}

std::string OtherFormatOf(std::string_view head)
{
    if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a"))
        return "GIF";
    if (StartsWith(head, "\xff\xd8\xff"))
        return "JPEG";
    if (StartsWith(head, "BM"))
        return "BMP";
    // No BMHD chunk is asked for, so this can name a file that IlbmHeader turned down.
    if (StartsWith(head, "FORM") && head.size() >= 12 &&
        (head.substr(8, 4) == "ILBM" || head.substr(8, 4) == "PBM "))
        return "ILBM";
    return {};
}

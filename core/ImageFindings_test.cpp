/*
 * Checks the image findings and the header reading under them on heads built in memory, with no
 * files read. One test walks a table that gives for each case the exact number and order of
 * findings, their level and how their text starts. Separate tests cover a heap budget other than
 * the default, the chunk limit, the sizes read from PNG and ILBM headers, and decoded sizes that
 * would pass the range of a 64-bit integer.
 */
#include "core/ImageFindings.h"

#include "core/ImageHead.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

// The first 33 bytes of a PNG: signature, IHDR length, type, width, height,
// bit depth, colour type, compression, filter, interlace, CRC.
std::string PngHead(std::uint32_t width, std::uint32_t height, int bitDepth, int interlace)
{
    // The length 16 is given because the literal holds zero bytes: 8 of signature, 4 of chunk
    // length, 4 of type.
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Most significant byte first, as PNG stores numbers: 1024 becomes 00 00 04 00.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            head += static_cast<char>((v >> shift) & 0xFF);
    head += static_cast<char>(bitDepth);
    head += '\x06';
    head += std::string(2, '\0');
    head += static_cast<char>(interlace);
    // Four bytes in the place of the CRC, not a computed one; the header is read without checking
    // it.
    head += "CRC!";
    return head;
}

using TLevel = TFinding::TLevel;

struct TCase {
    const char* Why;
    const char* Name;
    std::int64_t Size;
    // A plain literal ends at its first zero byte, so a head that needs the bytes behind one comes
    // from PngHead or is given a length.
    std::string Head;
    std::vector<std::pair<TLevel, std::string>> Expected; // level and the start of the text
};

// Must stand before Cases, which reads it while being built: globals of one file are set up in the
// order they are written.
const std::string Png = PngHead(16, 16, 8, 0);

// Offset 12 is the chunk type, so the replace makes IDAT the first chunk. 1024 x 512 x 4 is
// 2097152 bytes, the default budget exactly; 513 rows make 2101248. The ILBM head ends in width 04
// 00 and height 02 01, the same 1024x513.
const std::vector<TCase> Cases = {
    {"a plain PNG", "a.png", 90, Png, {}},
    {"an empty PNG",
     "a.png",
     0,
     "",
     {{TLevel::Warning, "is empty (0 bytes): Image.createImage throws on it"}}},
    {"an empty LBM", "a.lbm", 0, "", {{TLevel::Warning, "is empty (0 bytes)"}}},
    {"a GIF named .png",
     "a.png",
     400,
     "GIF89a\x10\0\x10\0",
     {{TLevel::Warning, "is a GIF file, not a PNG: MIDP phones only promise to decode PNG"}}},
    {"a JPEG named .png",
     "a.PNG",
     400,
     "\xff\xd8\xff\xe0\0\x10JFIF",
     {{TLevel::Warning, "is a JPEG file, not a PNG"}}},
    {"text named .png",
     "a.png",
     5,
     "hello",
     {{TLevel::Warning, "does not start with the PNG signature and an IHDR chunk"}}},
    {"a PNG cut short in its IHDR",
     "a.png",
     20,
     Png.substr(0, 20),
     {{TLevel::Warning, "does not start with the PNG signature and an IHDR chunk"}}},
    {"a PNG whose first chunk is not IHDR",
     "a.png",
     90,
     PngHead(1, 1, 8, 0).replace(12, 4, "IDAT"),
     {{TLevel::Warning, "does not start"}}},
    {"a PNG of width 0", "a.png", 90, PngHead(0, 5, 8, 0), {{TLevel::Warning, "does not start"}}},
    {"an interlaced PNG", "a.png", 90, PngHead(4, 4, 8, 1), {{TLevel::Note, "is an interlaced PNG"}}},
    {"16-bit samples", "a.png", 90, PngHead(4, 4, 16, 0), {{TLevel::Note, "has 16-bit samples"}}},
    {"both",
     "a.png",
     90,
     PngHead(4, 4, 16, 1),
     {{TLevel::Note, "is an interlaced PNG"}, {TLevel::Note, "has 16-bit samples"}}},
    {"an LBM is not looked into", "a.lbm", 12, "not an ILBM!", {}},
    {"a GIF may decode on many phones after all",
     "a.png",
     400,
     "GIF89a\x10\0\x10\0",
     {{TLevel::Warning,
       "is a GIF file, not a PNG: MIDP phones only promise to decode PNG; where Image.createImage "
       "throws on it"}}},
    {"a PNG just within the heap budget", "a.png", 90, PngHead(1024, 512, 8, 0), {}},
    {"a PNG past the heap budget",
     "a.png",
     90,
     PngHead(1024, 513, 8, 0),
     {{TLevel::Warning,
       "is 1024x513 pixels, 2101248 bytes decoded at 4 bytes a pixel, more than the heap budget "
       "of 2048 KB: a phone with that heap runs out of memory cutting it"}}},
    {"an ILBM past the heap budget",
     "a.lbm",
     90,
     std::string("FORM\0\0\x10\0ILBMBMHD\0\0\0\x14\x04\x00\x02\x01", 24),
     {{TLevel::Warning, "is 1024x513 pixels"}}},
    {"a PNG named .lbm is left alone", "a.lbm", 90, PngHead(4, 4, 16, 1), {}},
};

TEST(ImageFindings, FromTheFirstBytes)
{
    for (const TCase& c : Cases) {
        const std::vector<TFinding> found = ImageFindings(c.Name, c.Size, c.Head);
        // Stops the test on a wrong count, as the loop below indexes Expected by the findings
        // found.
        ASSERT_EQ(found.size(), c.Expected.size()) << c.Why;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Level, c.Expected[i].first) << c.Why;
            // rfind from position 0 can match only at the start, so 0 means the text begins with
            // the expected words.
            EXPECT_EQ(found[i].Text.rfind(c.Expected[i].second, 0), 0u) << c.Why << ": " << found[i].Text;
        }
    }
}

TEST(ImageFindings, HeapBudgetAsGiven)
{
    // 16 x 16 x 4 = 1024 bytes is just 1 KB and passes; one row more makes 1088.
    EXPECT_TRUE(ImageFindings("a.png", 90, PngHead(16, 16, 8, 0), 1).empty());
    const std::vector<TFinding> found = ImageFindings("a.png", 90, PngHead(16, 17, 8, 0), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(
        found[0].Text.rfind("is 16x17 pixels, 1088 bytes decoded at 4 bytes a pixel, more than the heap "
                            "budget of 1 KB",
                            0),
        0u);
}

TEST(ImageFindings, OversizeOnlyPastTheLimit)
{
    EXPECT_FALSE(OversizeFinding(1024, 1024));
    const std::optional<TFinding> over = OversizeFinding(1025, 1024);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->Level, TLevel::Warning);
    EXPECT_EQ(over->Text.rfind("is 1025 bytes, more than the chunk size of 1024 bytes", 0), 0u);
    EXPECT_TRUE(OversizeFinding(1, 0));
}

TEST(ImageHead, SizesFromIhdrAndBmhd)
{
    const std::optional<TImageHeader> png = ImageHeaderOf(PngHead(320, 0x10203, 8, 0));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width, 320u);
    EXPECT_EQ(png->Height, 0x10203u);
    // Two-byte numbers, high byte first: 01 40 is 320 and 00 c8 is 200. The height ends the head,
    // so the 23 bytes tried below are one too few.
    const std::string ilbm("FORM\0\0\x10\0ILBMBMHD\0\0\0\x14\x01\x40\0\xc8", 24);
    const std::optional<TImageHeader> lbm = ImageHeaderOf(ilbm);
    ASSERT_TRUE(lbm);
    EXPECT_EQ(lbm->Format, TImageHeader::TFormat::Ilbm);
    EXPECT_EQ(lbm->Width, 320u);
    EXPECT_EQ(lbm->Height, 200u);
    EXPECT_FALSE(ImageHeaderOf(ilbm.substr(0, 23)));
    EXPECT_FALSE(ImageHeaderOf(""));
    // A bitmap header of no width or no height tells no size.
    EXPECT_FALSE(ImageHeaderOf(std::string(ilbm).replace(20, 2, std::string(2, '\0'))));
    EXPECT_FALSE(ImageHeaderOf(std::string(ilbm).replace(22, 2, std::string(2, '\0'))));
}

TEST(ImageHead, DecodedSizesNeverOverflow)
{
    // Sizes past the largest 64-bit value stop at it instead of wrapping. At 16 bits PNG's largest
    // picture still fits, with 2^63 - 2^33 + 2 bytes; at 32 bits it does not.
    constexpr std::int64_t Ceiling = INT64_MAX;
    const struct {
        std::uint32_t Width, Height;
        std::int64_t At16, At32;
    } cases[] = {
        {1, 1, 2, 4},
        {10000, 10000, 200000000, 400000000},
        {65535, 65535, 8589672450, 17179344900},
        // 2^31 - 1 each way, PNG's largest: 2^62 - 2^32 + 1 pixels.
        {2147483647, 2147483647, 9223372028264841218, Ceiling},
        {4294967295, 4294967295, Ceiling, Ceiling},
        {4294967295, 1, 8589934590, 17179869180},
    };
    for (const auto& c : cases) {
        TImageHeader header;
        header.Width = c.Width;
        header.Height = c.Height;
        EXPECT_EQ(header.DecodedBytes(16), c.At16) << c.Width << "x" << c.Height;
        EXPECT_EQ(header.DecodedBytes(32), c.At32) << c.Width << "x" << c.Height;
    }
    // The first sum reaches the ceiling exactly, the next would pass it by one.
    EXPECT_EQ(CappedSum(Ceiling - 1, 1), Ceiling);
    EXPECT_EQ(CappedSum(Ceiling - 1, 2), Ceiling);
    EXPECT_EQ(CappedSum(Ceiling, Ceiling), Ceiling);
    EXPECT_EQ(CappedSum(40, 2), 42);
}

} // namespace

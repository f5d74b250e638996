/*
 * Feeds made-up heads to the image checks and the header readers; no file is opened. PngHead
 * builds a PNG head with chosen fields, the Cases table pairs heads with the findings they must
 * give, and one loop runs the table. Texts are compared by their start only, so their endings can
 * be reworded freely.
 */
#include "core/ImageFindings.h"

#include "core/ImageHead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first 33 bytes of a PNG: signature, IHDR length, type, width, height,
// bit depth, colour type, compression, filter, interlace, CRC.
std::string PngHead(std::uint32_t width, std::uint32_t height, int bitDepth, int interlace)
{
    // The length is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Highest byte first: 0x10203 is written as 0, 1, 2, 3.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            head += static_cast<char>((v >> shift) & 0xFF);
    head += static_cast<char>(bitDepth);
    head += '\x06';
    head += std::string(2, '\0');
    head += static_cast<char>(interlace);
    // Any four bytes will do, as the checksum is not verified. They bring the head to the 33 bytes
    // PngHeader asks for.
    head += "CRC!";
    return head;
}

using TLevel = TFinding::TLevel;

struct TCase {
    const char* Why;
    const char* Name;
    // Independent of the length of Head: the table says 90 bytes while the head holds 33.
    std::int64_t Size;
    std::string Head;
    std::vector<std::pair<TLevel, std::string>> Expected; // level and the start of the text
};

// Must stay above Cases, which copies it: objects in one file are initialised from top to bottom.
const std::string Png = PngHead(16, 16, 8, 0);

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
    {"a PNG named .lbm is left alone", "a.lbm", 90, PngHead(4, 4, 16, 1), {}},
};

TEST(ImageFindings, FromTheFirstBytes)
{
    for (const TCase& c : Cases) {
        const std::vector<TFinding> found = ImageFindings(c.Name, c.Size, c.Head);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // vectors.
        ASSERT_EQ(found.size(), c.Expected.size()) << c.Why;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Level, c.Expected[i].first) << c.Why;
            // Searching backwards from position 0 can match only at the start, so 0 means that the
            // text begins as expected.
            EXPECT_EQ(found[i].Text.rfind(c.Expected[i].second, 0), 0u) << c.Why << ": " << found[i].Text;
        }
    }
}

TEST(ImageFindings, OversizeOnlyPastTheLimit)
{
    EXPECT_FALSE(OversizeFinding(1024, 1024));
    const std::optional<TFinding> over = OversizeFinding(1025, 1024);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->Level, TLevel::Warning);
    EXPECT_EQ(over->Text.rfind("is 1025 bytes, more than the chunk size of 1024 bytes", 0), 0u);
    // With a limit of 0, a single byte is already too much.
    EXPECT_TRUE(OversizeFinding(1, 0));
}

TEST(ImageHead, SizesFromIhdrAndBmhd)
{
    // The height has four different bytes, so a wrong byte order would show.
    const std::optional<TImageHeader> png = ImageHeaderOf(PngHead(320, 0x10203, 8, 0));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width, 320u);
    EXPECT_EQ(png->Height, 0x10203u);
    // The last four bytes are the sizes: 0x0140 is 320 and 0x00C8 is 200.
    const std::string ilbm("FORM\0\0\x10\0ILBMBMHD\0\0\0\x14\x01\x40\0\xc8", 24);
    const std::optional<TImageHeader> lbm = ImageHeaderOf(ilbm);
    ASSERT_TRUE(lbm);
    EXPECT_EQ(lbm->Format, TImageHeader::TFormat::Ilbm);
    EXPECT_EQ(lbm->Width, 320u);
    EXPECT_EQ(lbm->Height, 200u);
    // Without its 24th byte the height is incomplete, so there is no header at all.
    EXPECT_FALSE(ImageHeaderOf(ilbm.substr(0, 23)));
    EXPECT_FALSE(ImageHeaderOf(""));
}

} // namespace

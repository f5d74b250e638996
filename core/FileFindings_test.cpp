// The engine's per-file checks on real files, as both programs call them.
#include "core/FileFindings.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each finding becomes its level and the first 40 characters of its text, closed by a bar, so an
// expected string also fixes how many findings there are. "declares 'imgfine', as fine.lbm does
// too" is exactly 40 long.
std::string Texts(const std::vector<TFinding>& findings)
{
    std::string texts;
    for (const TFinding& finding : findings)
        texts += std::string(finding.Level == TFinding::TLevel::Note ? "note: " : "warning: ") +
                 finding.Text.substr(0, 40) + "|";
    return texts;
}

TEST(FileFindings, ImagesNamesAndSizes)
{
    TTempDir src;
    // The length is given because the literal holds zero bytes: without it the string would end
    // after the 8 signature bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"
                    "crc!",
                    33);
    WriteFile(src / "fine.png", png + std::string(100, 'x'));
    WriteFile(src / "laced.png", png);
    WriteFile(src / "empty.png", "");
    WriteFile(src / "photo.png", "\xff\xd8\xff\xe0 a JPEG");
    WriteFile(src / "big.lbm", std::string(2000, 'b'));
    WriteFile(src / "sky-1.lbm", "x");
    WriteFile(src / "fine.lbm", "x");
    // The size column stays empty, so the 2000 bytes reported for big.lbm can only come from the
    // file itself.
    auto row = [&](const std::string& name) { return TFileRow{name, "", "", src.Path()}; };
    const std::vector<TFileRow> rows = {row("fine.png"), row("laced.png"), row("empty.png"), row("photo.png"),
                                        row("big.lbm"),  row("sky-1.lbm"), row("fine.lbm"),  row("gone.png")};
    std::string laced = png;
    // Offset 28 is IHDR's interlace byte: 8 signature, 4 length, 4 type, 8 for width and height,
    // then depth, colour, compression and filter.
    laced[28] = 1;
    WriteFile(src / "laced.png", laced);

    // gone.png was never written; it still gets its own place in the result.
    const std::vector<std::vector<TFinding>> found = FileFindings(rows, 1024);
    ASSERT_EQ(found.size(), rows.size());
    EXPECT_EQ(Texts(found[0]), "warning: declares 'imgfine', as fine.lbm does too|");
    EXPECT_EQ(Texts(found[1]), "note: is an interlaced PNG, which some older p|");
    EXPECT_EQ(Texts(found[2]), "warning: is empty (0 bytes): Image.createImage th|");
    EXPECT_EQ(Texts(found[3]), "warning: is a JPEG file, not a PNG: MIDP phones o|");
    EXPECT_EQ(Texts(found[4]), "warning: is 2000 bytes, more than the chunk size |");
    EXPECT_EQ(Texts(found[5]), "warning: 'imgsky-1' is not a valid Java identifie|");
    EXPECT_EQ(Texts(found[6]), "warning: declares 'imgfine', as fine.png does too|");
    EXPECT_EQ(Texts(found[7]), "warning: cannot be read: No such file or director|");

    // Without a chunk size, no size check.
    EXPECT_TRUE(FileFindings({row("big.lbm")}, -1)[0].empty());
}

} // namespace

/*
 * Checks which names count as chunks and which of those count as stale. The first test sends
 * numbers through ChunkName and back through ChunkNumber, then tries near misses that must give 0.
 * The second lists a folder of chunks, near misses, a subfolder and a link, to tell what
 * ListChunks finds from what StaleAbove returns.
 */
#include "core/ChunkListing.h"

#include "core/OutputNames.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class ChunkListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string name :
             {"MixImage_1.dat", "MixImage_2.dat", "MixImage_3.dat", "MixImage_4.dat", "MixImage_11.dat",
              "MixImage_07.dat", "MixImage_+8.dat", "MixImage_0.dat", "MixImage_99999999999.dat",
              "MixImage_x.dat", "MixImage_5.dat.bak", "MixImageText.txt", ".glimpak-old-12-3"})
            WriteFile(work / name, "bytes of " + name);
        // This folder and the link below have proper chunk names, so only their kind keeps them
        // out of StaleAbove.
        std::filesystem::create_directory(work / "MixImage_9.dat");
        WriteFile(target / "kept", "the link's target");
        EXPECT_EQ(symlink((target / "kept").c_str(), (work / "MixImage_10.dat").c_str()), 0);
    }

    TTempDir work;
    TTempDir target;
};

TEST(ChunkNumberTest, OnlyTheNamesChunkNameWrites)
{
    // The last value is the largest a signed 32-bit number holds; one more, 2147483648, is among
    // the names refused below.
    for (const std::int32_t n : {1, 2, 10, 2147483647})
        EXPECT_EQ(ChunkNumber(ChunkName(n)), n);
    for (const char* name : {"MixImage_0.dat", "MixImage_07.dat", "MixImage_+7.dat", "MixImage_-7.dat",
                             "MixImage_ 7.dat", "MixImage_2147483648.dat", "MixImage_.dat", "MixImage_7.da",
                             "MixImage_7.dat.part", "mixImage_7.dat", "MixImageText.txt", ""})
        EXPECT_EQ(ChunkNumber(name), 0) << name;
}

TEST_F(ChunkListingTest, OnlyRegularFilesWithTheRunsOwnChunkNamesAboveTheLastCount)
{
    // Seven chunk entries come of this: files 1, 2, 3, 4 and 11, folder 9 and link 10.
    const TChunkListing found = ListChunks(work.Path());
    EXPECT_EQ(found.StaleAbove(2), (std::vector<std::int32_t>{3, 4, 11}));
    EXPECT_EQ(found.StaleAbove(4), (std::vector<std::int32_t>{11}));
    EXPECT_TRUE(found.StaleAbove(11).empty());
    // The folder and the link are chunk names too, for the checks that need them.
    EXPECT_EQ(found.Chunks.size(), 7u);
    EXPECT_EQ(found.Chunks.at(9), Disk::TKind::Folder);
    EXPECT_EQ(found.Chunks.at(10), Disk::TKind::Link);
    EXPECT_EQ(found.Aside, (std::vector<std::string>{".glimpak-old-12-3"}));
    EXPECT_TRUE(ListChunks(work / "missing").Chunks.empty());
}

} // namespace

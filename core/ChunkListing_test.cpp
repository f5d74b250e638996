#include "StaleChunks.h"

#include "Error.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

class StaleChunksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string name :
             {"MixImage_1.dat", "MixImage_2.dat", "MixImage_3.dat", "MixImage_4.dat",
              "MixImage_11.dat", "MixImage_07.dat", "MixImage_+8.dat", "MixImage_0.dat",
              "MixImage_99999999999.dat", "MixImage_x.dat", "MixImage_5.dat.bak", "MixImageText.txt"})
            WriteFile(work / name, "bytes of " + name);
        std::filesystem::create_directory(work / "MixImage_9.dat");
        WriteFile(target / "kept", "the link's target");
        EXPECT_EQ(symlink((target / "kept").c_str(), (work / "MixImage_10.dat").c_str()), 0);
    }

    TTempDir work;
    TTempDir target;
};

TEST_F(StaleChunksTest, OnlyRegularFilesWithTheRunsOwnChunkNamesAboveTheLastCount)
{
    EXPECT_EQ(StaleChunks(work.Path(), 2), (std::vector<std::int32_t>{3, 4, 11}));
    EXPECT_EQ(StaleChunks(work.Path(), 4), (std::vector<std::int32_t>{11}));
    EXPECT_TRUE(StaleChunks(work.Path(), 11).empty());
    EXPECT_TRUE(StaleChunks(work / "missing", 1).empty());
}

TEST_F(StaleChunksTest, RemovingTakesThoseAndNothingElse)
{
    RemoveChunks(work.Path(), StaleChunks(work.Path(), 2));

    for (const std::string gone : {"MixImage_3.dat", "MixImage_4.dat", "MixImage_11.dat"})
        EXPECT_FALSE(Exists(work / gone)) << gone;
    for (const std::string kept : {"MixImage_1.dat", "MixImage_2.dat", "MixImage_07.dat",
                                   "MixImage_+8.dat", "MixImage_99999999999.dat", "MixImageText.txt"})
        EXPECT_EQ(ReadFile(work / kept), "bytes of " + kept) << kept;
    EXPECT_TRUE(std::filesystem::is_directory(work / "MixImage_9.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(work / "MixImage_10.dat"));
    EXPECT_EQ(ReadFile(target / "kept"), "the link's target");
}

TEST_F(StaleChunksTest, AFolderThatCannotBeOpenedIsNamed)
{
    try {
        RemoveChunks(work / "missing", {3});
        ADD_FAILURE() << "no failure";
    } catch (const TGlimpakError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open folder " + work / "missing");
        EXPECT_EQ(e.Reason(), std::strerror(ENOENT));
    }
}

} // namespace

/*
 * Runs TAsideFiles on a real temporary folder and judges it by the names left there. SetUp puts in
 * two chunk files and keep.txt, which must outlive each test of the fixture. One test takes files
 * through SetAside, Begin and Finish, two cover direct removal and leftovers, and the last checks
 * the non-replacing move that SetAside is built on.
 */
#include "core/AsideFiles.h"

#include "testsupport/FolderState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

class AsideFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"MixImage_2.dat", "MixImage_3.dat", "keep.txt"})
            WriteFile(work / name, std::string("old ") + name);
        ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
    }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& [name, entry] : Listing(work.Path()))
            names.insert(name);
        return names;
    }

    TTempDir work;
    Disk::THandle folder;
};

TEST_F(AsideFilesTest, WhatIsSetAsideWaitsForBeginAndIsGoneWithTheFolderAtTheEnd)
{
    TAsideFiles aside(folder);
    ASSERT_TRUE(aside.SetAside("MixImage_2.dat").Ok());
    ASSERT_TRUE(aside.SetAside("MixImage_3.dat").Ok());
    // A failed move queues nothing, so the aside folder still holds just the two files moved
    // before it.
    EXPECT_TRUE(aside.SetAside("missing.dat").NotFound());
    const std::set<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u) << "the two files moved into one folder of the run's own";
    // The set is sorted, so whichever end is not keep.txt is the aside folder.
    const std::string own = *names.begin() == "keep.txt" ? *names.rbegin() : *names.begin();
    EXPECT_TRUE(own.starts_with(".glimpak-old-")) << own;
    EXPECT_EQ(Listing(work / own).size(), 2u) << "nothing removed before Begin";

    aside.Begin();
    aside.Finish();
    EXPECT_EQ(Names(), (std::set<std::string>{"keep.txt"}));
    // Usable again after Finish: the folder is made anew.
    WriteFile(work / "MixImage_4.dat", "old 4");
    // Finish closed the folder but Begin stays in force, so this call opens a new folder and
    // starts a remover itself.
    ASSERT_TRUE(aside.SetAside("MixImage_4.dat").Ok());
    aside.Finish();
    EXPECT_EQ(Names(), (std::set<std::string>{"keep.txt"}));
}

TEST_F(AsideFilesTest, QuickRemovalsAreDoneAtOnceWithoutAFolder)
{
    TAsideFiles aside(folder);
    // FSlow cannot turn true before the fourth removal, so this first one goes directly however
    // slow the disk is.
    ASSERT_TRUE(aside.Remove("MixImage_2.dat").Ok());
    EXPECT_EQ(Names(), (std::set<std::string>{"MixImage_3.dat", "keep.txt"}));
}

TEST_F(AsideFilesTest, LeftoversOfAKilledRunGoWithTheirFolder)
{
    std::filesystem::create_directory(work / ".glimpak-old-99999");
    WriteFile(work / ".glimpak-old-99999/1", "old 1");
    WriteFile(work / ".glimpak-old-99999/2", "old 2");
    WriteFile(work / ".glimpak-old-7-1", "an aside file of an older kind");
    TAsideFiles aside(folder);
    aside.RemoveLeftover(".glimpak-old-99999");
    // A plain file cannot be opened as a folder, so it is removed by name.
    aside.RemoveLeftover(".glimpak-old-7-1");
    EXPECT_EQ(Names(), (std::set<std::string>{"MixImage_2.dat", "MixImage_3.dat", "keep.txt"}));
}

TEST(MoveToFreeAtTest, NeverReplacesAName)
{
    TTempDir work;
    WriteFile(work / "from", "moving");
    WriteFile(work / "to", "the user's own");
    Disk::THandle folder;
    ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
    EXPECT_TRUE(Disk::MoveToFreeAt(folder, "from", folder, "to").Taken());
    EXPECT_EQ(ReadFile(work / "to"), "the user's own");
    EXPECT_EQ(ReadFile(work / "from"), "moving");
}

} // namespace

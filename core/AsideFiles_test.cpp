/*
 * Checks in temporary folders on disk that old files are moved out of the way and later removed,
 * and that the user's own files stay. The fixture fills a folder and opens the handle TAsideFiles
 * works through; the tests then compare the names left on disk. Files pass through SetAside, Begin
 * and Finish in that order, while RemoveLeftover is tried on folders planted as if by an earlier
 * run. The last test checks Disk::MoveToFreeAt alone.
 */
#include "core/AsideFiles.h"

#include "core/Path.h"

#include "testsupport/FolderState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class AsideFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"MixImage_2.dat", "MixImage_3.dat", "keep.txt"})
            WriteFile(work / name, std::string("old ") + name);
        ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
    }

    // Sorted, so that comparisons do not depend on the order in which the system lists the folder.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& [name, entry] : Listing(work.Path()))
            names.insert(name);
        return names;
    }

    // Declared before the handle, so that the handle is closed first when the members are
    // destroyed in reverse order.
    TTempDir work;
    Disk::THandle folder;
};

TEST_F(AsideFilesTest, WhatIsSetAsideWaitsForBeginAndIsGoneWithTheFolderAtTheEnd)
{
    TAsideFiles aside(folder);
    ASSERT_TRUE(aside.SetAside("MixImage_2.dat").Ok());
    ASSERT_TRUE(aside.SetAside("MixImage_3.dat").Ok());
    EXPECT_TRUE(aside.SetAside("missing.dat").NotFound());
    const std::set<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u) << "the two files moved into one folder of the run's own";
    // The folder's full name is not known in advance: it is whichever of the two names is not
    // keep.txt.
    const std::string own = *names.begin() == "keep.txt" ? *names.rbegin() : *names.begin();
    EXPECT_TRUE(own.starts_with(".glimpak-old-")) << own;
    EXPECT_EQ(Listing(work / own).size(), 3u)
        << "nothing removed before Begin; the two and the folder's mark";

    aside.Begin();
    // The names are read right after this call, so the removal has to be complete when Finish
    // returns.
    aside.Finish();
    EXPECT_EQ(Names(), (std::set<std::string>{"keep.txt"}));
    // Usable again after Finish: the folder is made anew.
    WriteFile(work / "MixImage_4.dat", "old 4");
    ASSERT_TRUE(aside.SetAside("MixImage_4.dat").Ok());
    // Begin is left out here: Finish alone must remove what was set aside.
    aside.Finish();
    EXPECT_EQ(Names(), (std::set<std::string>{"keep.txt"}));
}

TEST_F(AsideFilesTest, QuickRemovalsAreDoneAtOnceWithoutAFolder)
{
    TAsideFiles aside(folder);
    ASSERT_TRUE(aside.Remove("MixImage_2.dat").Ok());
    // Neither Begin nor Finish has run, and a folder made for set-aside files would show as an
    // extra name.
    EXPECT_EQ(Names(), (std::set<std::string>{"MixImage_3.dat", "keep.txt"}));
}

TEST_F(AsideFilesTest, LeftoversOfAKilledRunGoWithTheirFolder)
{
    std::filesystem::create_directory(work / ".glimpak-old-99999");
    WriteFile(work / ".glimpak-old-99999/glimpak-set-aside", "");
    WriteFile(work / ".glimpak-old-99999/1", "old 1");
    WriteFile(work / ".glimpak-old-99999/2", "old 2");
    TAsideFiles aside(folder);
    aside.RemoveLeftover(".glimpak-old-99999");
    EXPECT_EQ(Names(), (std::set<std::string>{"MixImage_2.dat", "MixImage_3.dat", "keep.txt"}));
}

// Only a folder this program made and marked, and the numbered files it moved
// there, ever go: whatever else bears a name like it is the user's.
TEST_F(AsideFilesTest, LookAlikesOfTheUsersSurviveTheCleanup)
{
    struct TLookAlike {
        const char* Name;
        std::function<void(const std::string& path)> Make;
        std::set<std::string> Inside; // what stays inside a folder
    };
    const auto file = [](const std::string& path) { WriteFile(path, "the user's"); };
    // The inner function copies the names, since the parameter is gone by the time Make runs.
    const auto folderOf = [](std::vector<std::string> names) {
        return [names](const std::string& path) {
            std::filesystem::create_directory(path);
            for (const std::string& name : names)
                WriteFile(JoinPath(path, name), "the user's " + name);
        };
    };
    // Without the mark even numbered files stay: .glimpak-old-4242 keeps 1 and 2. In the marked
    // .glimpak-old-4244 the file 1 goes, but 01 is not a number as the program writes it and
    // stays.
    const std::vector<TLookAlike> cases = {
        {".glimpak-old-123", file, {}},
        {".glimpak-old-7-1", file, {}},
        {".glimpak-old-", file, {}},
        {".glimpak-old-x", folderOf({"1"}), {"1"}},
        {".glimpak-old-4242", folderOf({"1", "2"}), {"1", "2"}},
        {".glimpak-old-4243", folderOf({}), {}},
        // Marked, but holding more than the program moves there: its files
        // go, the user's own and the folder stay.
        {".glimpak-old-4244", folderOf({"glimpak-set-aside", "1", "notes.txt", "01"}), {"notes.txt", "01"}},
#ifndef _WIN32
        {".glimpak-old-4245",
         [&](const std::string& path) {
             folderOf({"glimpak-set-aside", "1"})(JoinPath(work.Path(), "marked"));
             // The target is relative to the link's own folder, so it leads to the marked folder
             // beside it.
             std::filesystem::create_directory_symlink("marked", path);
         },
         {}},
#endif
    };
    for (const TLookAlike& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = JoinPath(work.Path(), c.Name);
        c.Make(path);
        TAsideFiles aside(folder);
        aside.RemoveLeftover(c.Name);
        // symlink_status looks at the name itself, so a link is not taken for a folder below; what
        // it points to is checked after the loop.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
            std::set<std::string> inside;
            for (const auto& [name, entry] : Listing(path))
                inside.insert(name);
            EXPECT_EQ(inside, c.Inside);
        }
    }
#ifndef _WIN32
    EXPECT_EQ(Listing(JoinPath(work.Path(), "marked")).size(), 2u) << "nothing followed through a link";
#endif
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
    // A refused move must leave the source in place too, with its content.
    EXPECT_EQ(ReadFile(work / "from"), "moving");
}

} // namespace

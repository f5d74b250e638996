/*
 * Drives the two lists through add, select and delete, and compares the mix list as name@folder
 * strings, which show where a row came from. Source replaces the rows of Current while Mix keeps
 * what it holds, so two calls act as a change of folder between adds.
 */
#include "core/FileLists.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

std::vector<std::string> NamesAndFolders(TRowList& list)
{
    std::vector<std::string> names;
    for (const TFileRow& row : list.Rows())
        names.push_back(row.Name + "@" + row.Folder);
    return names;
}

class FileListsTest : public ::testing::Test {
protected:
    // In the C locale text collates by byte value, so B.png (0x42) comes before a.png (0x61), as
    // the expected order below has it.
    void SetUp() override { std::setlocale(LC_ALL, "C"); }

    void Source(std::initializer_list<const char*> names, const std::string& folder)
    {
        lists.Current.Clear();
        for (const char* name : names)
            lists.Current.Add(TFileRow{name, "1K", "today", folder});
    }

    TFileLists lists;
};

TEST_F(FileListsTest, AddsSelectedRowsWithoutTakingANameTwice)
{
    Source({"d.png", "c.png", "b.png", "a.png"}, "/one");
    // Positions count in sorted order, not in the order added: 3 is d.png and 1 is b.png.
    lists.Current.SetSelected(3, true);
    lists.Current.SetSelected(1, true);
    lists.AddSelectedToMix(&lists.Current);
    EXPECT_EQ(NamesAndFolders(lists.Mix), (std::vector<std::string>{"b.png@/one", "d.png@/one"}));
    EXPECT_FALSE(IsSelected(lists.Mix, 0)) << "rows arrive unselected";

    Source({"a.png", "b.png", "B.png"}, "/two");
    lists.SelectAll(&lists.Current);
    lists.AddSelectedToMix(&lists.Current);
    // b.png keeps its row from /one: the name was taken, so the one from /two was skipped. B.png
    // differs in case and counts as new.
    EXPECT_EQ(NamesAndFolders(lists.Mix),
              (std::vector<std::string>{"B.png@/two", "a.png@/two", "b.png@/one", "d.png@/one"}));
    EXPECT_EQ(lists.Mix.Row(1), (TFileRow{"a.png", "1K", "today", "/two"})) << "a full copy";
    EXPECT_FALSE(lists.IsNotInMixList("a.png"));
    EXPECT_TRUE(lists.IsNotInMixList("A.png"));
}

TEST_F(FileListsTest, RowsFromTheMixListItselfAddNothing)
{
    Source({"a.png", "b.png"}, "/one");
    lists.SelectAll(&lists.Current);
    lists.AddSelectedToMix(&lists.Current);
    lists.SelectAll(&lists.Mix);
    lists.AddSelectedToMix(&lists.Mix);
    EXPECT_EQ(lists.Mix.Count(), 2u);
}

TEST_F(FileListsTest, AListFromElsewhereChangesNothing)
{
    Source({"a.png"}, "/one");
    TRowList stranger;
    stranger.Add(TFileRow{"z.png", "1K", "", "/x"});
    stranger.SelectAll();
    // The row is selected, so z.png would turn up in Mix if the list were let through.
    lists.AddSelectedToMix(&stranger);
    lists.AddSelectedToMix(nullptr);
    lists.DeleteSelected(&stranger);
    lists.DeleteSelected(nullptr);
    lists.SelectAll(nullptr);
    EXPECT_TRUE(lists.Mix.Empty());
    EXPECT_EQ(stranger.Count(), 1u);
}

TEST_F(FileListsTest, SelectAllAndDeleteEmptiesEitherList)
{
    Source({"a.png", "b.png"}, "/one");
    lists.SelectAll(&lists.Current);
    lists.AddSelectedToMix(&lists.Current);
    lists.SelectAll(&lists.Mix);
    lists.DeleteSelected(&lists.Mix);
    EXPECT_TRUE(lists.Mix.Empty());
    lists.SelectAll(&lists.Mix);
    lists.DeleteSelected(&lists.Mix);
    EXPECT_TRUE(lists.Mix.Empty());
    EXPECT_TRUE(lists.IsNotInMixList("a.png"));
    // Current is still fully selected from before the add, so no new SelectAll is needed.
    lists.DeleteSelected(&lists.Current);
    EXPECT_TRUE(lists.Current.Empty());
}

} // namespace

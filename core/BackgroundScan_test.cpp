#include "core/BackgroundScan.h"

#include "core/FolderScan.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <vector>

namespace {

class BackgroundScanTest : public ::testing::Test {
protected:
    void SetUp() override { PinLocale("C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    TTempDir dir;
};

// Takes the scan's rows a few at a time until it is over.
void TakeAll(TBackgroundScan& scan, TRowList& list, std::size_t most)
{
    while (!scan.TakeInto(list, most))
        std::this_thread::yield();
}

std::vector<TFileRow> RowsOf(TRowList& list)
{
    return list.Rows();
}

// Whatever the slices it is taken in, the scan gives the rows ScanFolder
// gives, in the same order and with the same texts.
TEST_F(BackgroundScanTest, GivesScanFoldersRowsInAnySlices)
{
    for (int i = 0; i < 40; ++i)
        WriteFile(dir / ("f" + std::to_string(i) + ".lbm"),
                  std::string(static_cast<std::size_t>(i) * 100, 'x'));
    WriteFile(dir / "other.png", "x");
    TRowList expected;
    ScanFolder(dir.Path(), itLbm, expected);
    ASSERT_EQ(expected.Count(), 40u);
    for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
        TBackgroundScan scan(dir.Path(), itLbm, {});
        TRowList list;
        TakeAll(scan, list, most);
        const std::vector<TFileRow> rows = RowsOf(list);
        const std::vector<TFileRow> wanted = RowsOf(expected);
        ASSERT_EQ(rows.size(), wanted.size()) << most;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Name, wanted[i].Name) << most;
            EXPECT_EQ(rows[i].Size, wanted[i].Size) << most;
            EXPECT_EQ(rows[i].Folder, wanted[i].Folder) << most;
        }
        EXPECT_EQ(scan.Steps(), 44u) << "the opening, . and .., and every entry, the refused one too";
        EXPECT_EQ(scan.OtherType().Count, 0) << "rows were found";
    }
}

// A scan that finds nothing tells the other type's files, as an empty list
// says; a folder that is not there is over with no row.
TEST_F(BackgroundScanTest, AnEmptyScanTellsTheOtherTypesFiles)
{
    WriteFile(dir / "a.png", "x");
    WriteFile(dir / "b.png", "x");
    ASSERT_EQ(mkdir((dir / "pcx").c_str(), 0755), 0);
    WriteFile(dir / "pcx/c.pcx", "x");
    struct Case {
        std::string folder;
        TImageType type;
        TImageType otherType;
        std::int64_t otherCount;
    };
    const Case cases[] = {
        {dir.Path(), itLbm, itPng, 2},
        {dir / "pcx", itLbm, itPng, 0},
        {dir / "missing", itPng, itLbm, 0},
    };
    for (const Case& c : cases) {
        TBackgroundScan scan(c.folder, c.type, {});
        TRowList list;
        TakeAll(scan, list, 10);
        EXPECT_TRUE(list.Empty()) << c.folder;
        EXPECT_EQ(scan.OtherType().Count, c.otherCount) << c.folder;
        if (c.otherCount > 0) {
            EXPECT_EQ(scan.OtherType().Type, c.otherType) << c.folder;
        }
    }
}

} // namespace

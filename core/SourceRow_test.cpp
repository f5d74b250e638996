/*
 * Checks the columns of a source row against real files whose access and modification times are
 * set apart, so that a row built from the wrong stamp shows.
 */
#include "core/SourceRow.h"

#include "core/ColumnText.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class SourceRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The date text is compared as a string, so locale and time zone are fixed before each
        // test.
        PinLocale("C.UTF-8");
        PinTimeZone("UTC");
    }
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // The entry of a file of these bytes, read and written at these times.
    Disk::TEntry File(const std::string& name, std::size_t length, std::timespec read, std::timespec written)
    {
        WriteFile(dir / name, Pattern(length, 1));
        // utimensat takes the access time first, then the modification time. It has to come after
        // the writing, which would set the modification time anew.
        const std::timespec times[2] = {read, written};
        EXPECT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
        Disk::TEntry entry;
        EXPECT_TRUE(Disk::Stat(dir / name, true, entry).Ok());
        return entry;
    }

    TTempDir dir;
};

TEST_F(SourceRowTest, ColumnsFromTheStatusAndTheDateOfTheLastRead)
{
    const std::timespec read{1797733976, 0};
    const std::timespec written{1500000000, 0};
    const Disk::TEntry entry = File("a.png", 1025, read, written);
    // 1025 bytes is one more than 1024, so the size column rounds up to 2K.
    const TFileRow row = SourceRow(dir.Path(), "a.png", entry.Size, entry.Accessed);
    EXPECT_EQ(row, (TFileRow{"a.png", "2K", DateText({read.tv_sec, 0}), dir.Path()}));
    // Guards the check above: the two stamps must give different texts for it to prove anything.
    EXPECT_NE(row.Date, DateText({written.tv_sec, 0}));
}

TEST_F(SourceRowTest, TheCallersDateFormatGetsTheLastRead)
{
    const std::timespec read{1797692400, 5};
    std::vector<long> stamps;
    const Disk::TEntry entry = File("b.lbm", 0, read, {1, 0});
    const TFileRow row = SourceRow(dir.Path(), "b.lbm", entry.Size, entry.Accessed,
                                   [&stamps](const Disk::TTime& stamp) {
                                       // The nanoseconds have to survive both the file system and
                                       // SourceRow.
                                       EXPECT_EQ(stamp.Nanoseconds, 5);
                                       stamps.push_back(static_cast<long>(stamp.Seconds));
                                       return std::string("then");
                                   });
    EXPECT_EQ(row.Date, "then");
    EXPECT_EQ(row.Size, "0K");
    EXPECT_EQ(stamps, std::vector<long>{1797692400});
}

} // namespace

#include "SourceRow.h"

#include "ColumnText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class SourceRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PinLocale("C.UTF-8");
        PinTimeZone("UTC");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // The status of a file of these bytes, read and written at these times.
    struct stat File(const std::string& name, std::size_t length, std::timespec read, std::timespec written)
    {
        WriteFile(dir / name, Pattern(length, 1));
        const std::timespec times[2] = {read, written};
        EXPECT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
        struct stat info {};
        EXPECT_EQ(stat((dir / name).c_str(), &info), 0);
        return info;
    }

    TTempDir dir;
};

TEST_F(SourceRowTest, ColumnsFromTheStatusAndTheDateOfTheLastRead)
{
    const std::timespec read{1797733976, 0};
    const std::timespec written{1500000000, 0};
    const struct stat info = File("a.png", 1025, read, written);
    const TFileRow row = SourceRow(dir.Path(), "a.png", info.st_size, info.st_atim);
    EXPECT_EQ(row, (TFileRow{"a.png", "2K", DateText(read), dir.Path()}));
    EXPECT_NE(row.Date, DateText(written));
}

TEST_F(SourceRowTest, TheCallersDateFormatGetsTheLastRead)
{
    const std::timespec read{1797692400, 5};
    std::vector<long> stamps;
    const struct stat info = File("b.lbm", 0, read, {1, 0});
    const TFileRow row = SourceRow(dir.Path(), "b.lbm", info.st_size, info.st_atim,
                                   [&stamps](const std::timespec& stamp) {
                                       stamps.push_back(stamp.tv_sec);
                                       return std::string("then");
                                   });
    EXPECT_EQ(row.Date, "then");
    EXPECT_EQ(row.Size, "0K");
    EXPECT_EQ(stamps, std::vector<long>{1797692400});
}

} // namespace

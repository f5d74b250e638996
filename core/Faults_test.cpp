// Bad input and I/O faults met for real: the run stops with the exact
// message, never reports a failed run as done, and never touches a source.
#include "FolderScan.h"
#include "PackRun.h"

#include "Error.h"
#include "FolderState.h"
#include "LoaderCuts.h"
#include "RecordingHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<TFileRow> Scan(const std::string& folder, TImageType type = itPng)
{
    TRowList list;
    ScanFolder(folder, type, list);
    return list.Rows();
}

class FaultsTest : public ::testing::Test {
protected:
    void SetUp() override { PinLocale("C.UTF-8"); }

    // Runs and returns the failure's message; empty when the run did not fail.
    std::string Failure(const std::vector<TFileRow>& rows, const std::string& size = "50")
    {
        try {
            TPackRun().Execute(rows, out.Path(), size, host);
        } catch (const TGlimpakError& e) {
            EXPECT_FALSE(host.Finished()) << "a failed run never reports completion";
            return e.what();
        }
        return std::string();
    }

    void ExpectCutsMatch(const std::map<std::string, std::string>& expected) const
    {
        const std::vector<TCut> cuts = Cuts(ReadFile(out / "MixImageText.txt"));
        ASSERT_EQ(cuts.size(), expected.size());
        auto file = expected.begin();
        for (const TCut& cut : cuts) {
            const std::string chunk = ReadFile(out / ("MixImage_" + std::to_string(cut.Chunk) + ".dat"));
            EXPECT_TRUE(chunk.substr(cut.Offset, cut.Length) == file->second) << file->first;
            ++file;
        }
    }

    TTempDir src;
    TTempDir out;
    TRecordingHost host;
};

TEST_F(FaultsTest, SourceGrewOrShrankSinceTheScanAndAnEmptyFile)
{
    WriteFile(src / "a.png", "short");
    WriteFile(src / "b.png", std::string(5000, 'b'));
    WriteFile(src / "c.png", "soon empty");
    const std::vector<TFileRow> rows = Scan(src.Path());
    const std::string grown = Pattern(300000, 4);
    WriteFile(src / "a.png", grown);
    WriteFile(src / "b.png", "bb");
    WriteFile(src / "c.png", "");
    const auto before = StampedListing(src.Path());

    EXPECT_EQ(Failure(rows, "1"), "");
    ExpectCutsMatch({{"a.png", grown}, {"b.png", "bb"}, {"c.png", ""}});
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "") << "the grown file is over the limit on its own";
    EXPECT_TRUE(ReadFile(out / "MixImage_2.dat") == grown);
    EXPECT_EQ(ReadFile(out / "MixImage_3.dat"), "bb");
    EXPECT_EQ(StampedListing(src.Path()), before);
}

TEST_F(FaultsTest, FolderRemovedWhileShown)
{
    const std::string folder = src / "shown";
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/a.png", "a");
    const std::vector<TFileRow> rows = Scan(folder);
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(Scan(folder).empty());
    EXPECT_EQ(Failure(rows), "Cannot open file " + folder + "/a.png");
}

TEST_F(FaultsTest, OutputFolderRemovedDuringTheRun)
{
    WriteFile(src / "a.png", "aaaa");
    WriteFile(src / "b.png", "bbbb");
    const std::vector<TFileRow> rows = Scan(src.Path());
    host.OnBeginFile = [this](int file) {
        if (file == 2)
            std::filesystem::remove_all(out.Path());
    };
    // The open files take every write and vanish; the run must not call that done.
    EXPECT_EQ(Failure(rows), "Cannot write file " + (out / "MixImage_1.dat"));

    std::filesystem::create_directory(out.Path());
    host = TRecordingHost();
    host.OnBeginFile = [this](int file) {
        if (file == 2)
            std::filesystem::remove_all(out.Path());
    };
    // Here file 2 opens chunk 3, and closing chunk 2 finds it gone.
    EXPECT_EQ(Failure(rows, "0"), "Cannot write file " + (out / "MixImage_2.dat"));
}

TEST_F(FaultsTest, OddNamesArePackedFromTheRightFileByteForByte)
{
    const std::vector<std::string> names = {
        "\xff\xfe\x80.png",     "new\nline.png", "quote\".png",   "back\\slash.png", "-leading.png",
        std::string(251, 'n') + ".png", "\xed\x95\x9c\xea\xb8\x80.png", "png", ".dot.png", "%s%d.png",
    };
    std::map<std::string, std::string> expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string bytes = Pattern(100 + i, static_cast<unsigned>(i));
        WriteFile(src / names[i], bytes);
        expected[names[i]] = bytes;
    }
    const std::vector<TFileRow> rows = Scan(src.Path());
    ASSERT_EQ(rows.size(), names.size());
    std::map<std::string, std::string> inOrder;
    for (const TFileRow& row : rows) {
        EXPECT_EQ(row.Folder, src.Path());
        inOrder[row.Name] = expected.at(row.Name);
    }

    EXPECT_EQ(Failure(rows), "");
    const std::string text = ReadFile(out / "MixImageText.txt");
    const std::vector<TCut> cuts = Cuts(text);
    ASSERT_EQ(cuts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string base = rows[i].Name.substr(0, rows[i].Name.find('.'));
        // Text mode turns the name's own line feed into CR LF as well.
        const std::string written = base == "new\nline" ? "new\r\nline" : base;
        EXPECT_EQ(cuts[i].Base, rows[i].Name.find('.') == std::string::npos ? "" : written);
        EXPECT_TRUE(ReadFile(out / "MixImage_1.dat").substr(cuts[i].Offset, cuts[i].Length) ==
                    expected.at(rows[i].Name))
            << rows[i].Name;
    }
    EXPECT_NE(text.find("Image img\xff\xfe\x80;\r\n"), std::string::npos);
    EXPECT_NE(text.find("Image img" + std::string(251, 'n') + ";\r\n"), std::string::npos);
}

// Offsets and totals past 4 GiB: a sparse source file of 4 GiB and a bit,
// packed between two small ones, really read and really written.
TEST_F(FaultsTest, FileOfMoreThanFourGiB)
{
    const std::int64_t huge = (std::int64_t{4} << 30) + 3;
    const std::filesystem::space_info space = std::filesystem::space(out.Path());
    ASSERT_GT(space.available, static_cast<std::uintmax_t>(huge) + (512u << 20))
        << "this test writes a 4 GiB chunk";
    WriteFile(src / "a.png", "first");
    WriteFile(src / "b.png", "");
    ASSERT_EQ(truncate((src / "b.png").c_str(), huge), 0);
    WriteFile(src / "c.png", "last");
    const std::vector<TFileRow> rows = Scan(src.Path());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Size, "4194304.00292969K");

    EXPECT_EQ(Failure(rows, "2147483647"), "");
    const std::string text = ReadFile(out / "MixImageText.txt");
    EXPECT_NE(text.find("\timgb = Image.createImage(ByteImage_1, 5, 4294967299);\r\n"), std::string::npos);
    EXPECT_NE(text.find("\timgc = Image.createImage(ByteImage_1, 4294967304, 4);\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((out / "MixImage_1.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 5 + huge + 4);
    std::FILE* chunk = std::fopen((out / "MixImage_1.dat").c_str(), "rb");
    ASSERT_NE(chunk, nullptr);
    char tail[5] = {};
    ASSERT_EQ(fseeko(chunk, 5 + huge, SEEK_SET), 0);
    EXPECT_EQ(std::fread(tail, 1, 4, chunk), 4u);
    std::fclose(chunk);
    EXPECT_STREQ(tail, "last");
}

} // namespace

// glimpak-pack.exe re-run while another program (an image viewer, a virus
// scanner) holds one of the old outputs open without sharing its removal:
// the run names the file as in use and changes nothing.
#include "testsupport/ProgramRun.h"

#include "core/Path.h"
#include "core/Utf16.h"
#include "testsupport/FolderState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// An open handle to the file, with the sharing another program asks for.
class THeld {
public:
    THeld(const std::string& path, DWORD share)
        : FHandle(
              CreateFileW(Utf16Name(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~THeld()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;
    bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

// Four images of 600 bytes: a first run packs one a chunk, and a run again
// with two a chunk has every old output to replace.
class HeldFilesTest : public ::testing::Test {
protected:
    HeldFilesTest()
    {
        std::filesystem::create_directories(FsPath(images));
        for (int i = 1; i <= 4; ++i)
            WriteFile(JoinPath(images, "i" + std::to_string(i) + ".png"),
                      Pattern(600, static_cast<unsigned>(i)));
    }

    TTempDir work;
    const std::string images = JoinPath(work.Path(), "images");
    const std::string out = JoinPath(work.Path(), "out");
    const std::vector<std::string> first = {"-y", "-t", "png", "-s", "1", "-o", "out", "images"};
    const std::vector<std::string> again = {"-y", "-t", "png", "-s", "2", "-o", "out", "images"};
};

TEST_F(HeldFilesTest, AnOldOutputInUseIsNamedBeforeAnythingIsReplaced)
{
    const std::pair<const char*, DWORD> shares[] = {
        {"nothing shared", 0},
        {"reading shared", FILE_SHARE_READ},
        {"reading and writing shared", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const char* held : {"MixImage_1.dat", "MixImage_2.dat", "MixImageText.txt"})
        for (const auto& [shareName, share] : shares) {
            SCOPED_TRACE(std::string(held) + ", " + shareName);
            std::filesystem::remove_all(FsPath(out));
            const TProgramResult made = RunPack(first, work.Path());
            ASSERT_EQ(made.Status, 0) << made.Err;
            const TListing before = Listing(out);
            {
                const THeld viewer(JoinPath(out, held), share);
                ASSERT_TRUE(viewer.IsOpen());
                const TProgramResult run = RunPack(again, work.Path());
                EXPECT_EQ(run.Status, 1);
                EXPECT_EQ(run.Err, "glimpak-pack: Cannot replace file " + JoinPath(out, held) +
                                       ": in use by another program\n");
            }
            // Read once let go: a file held without sharing reads cannot be read.
            EXPECT_EQ(Listing(out), before) << "nothing replaced, nothing removed";
            const TProgramResult freed = RunPack(again, work.Path());
            EXPECT_EQ(freed.Status, 0) << freed.Err << " once the file is let go";
        }
}

// A program that shares even the file's removal (as many viewers do) keeps
// nothing from being replaced: the run goes through and writes every byte.
TEST_F(HeldFilesTest, AnOldOutputHeldWithEverythingSharedIsReplaced)
{
    for (const char* held : {"MixImage_1.dat", "MixImage_2.dat", "MixImageText.txt"}) {
        SCOPED_TRACE(held);
        std::filesystem::remove_all(FsPath(out));
        ASSERT_EQ(RunPack(first, work.Path()).Status, 0);
        const THeld viewer(JoinPath(out, held), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(viewer.IsOpen());
        const TProgramResult run = RunPack(again, work.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_1.dat")),
                  Pattern(600, 1) + Pattern(600, 2) + Pattern(600, 3));
    }
    // The file the viewer held is removed by the run after it let go.
    ASSERT_EQ(RunPack(again, work.Path()).Status, 0);
    for (const auto& [name, entry] : Listing(out))
        EXPECT_FALSE(name.starts_with(".glimpak-old-")) << name;
}

} // namespace

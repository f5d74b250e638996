// Permission faults as an ordinary user meets them. Root ignores permission
// bits, so these run under an unprivileged user (see RunUnprivileged.sh) and
// refuse to pass as root rather than pass without testing anything.
#include "core/FolderScan.h"
#include "core/ImageHeads.h"
#include "core/PackRun.h"

#include "core/Error.h"
#include "testsupport/LoaderCuts.h"
#include "testsupport/RecordingHost.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(geteuid(), 0u) << "permission cases must run as an ordinary user";
        WriteFile(src / "a.png", "source bytes");
        rows = {TFileRow{"a.png", "1K", "", src.Path()}};
    }

    // The failure's message and the system's reason after a colon; empty
    // when the run did not fail.
    std::string Failure()
    {
        try {
            TPackRun().Execute(rows, out.Path(), "50", host);
        } catch (const TGlimpakError& e) {
            EXPECT_FALSE(host.Finished()) << "a failed run never reports completion";
            return std::string(e.what()) + ": " + e.Reason();
        }
        return std::string();
    }

    TTempDir src;
    TTempDir out;
    TRecordingHost host;
    std::vector<TFileRow> rows;
};

TEST_F(PermissionTest, UnreadableSource)
{
    ASSERT_EQ(chmod((src / "a.png").c_str(), 0), 0);
    EXPECT_EQ(Failure(), "Cannot open file " + (src / "a.png") + ": Permission denied");
    EXPECT_FALSE(Exists(out / "MixImageText.txt")) << "a failed run leaves no loader text";
    ASSERT_EQ(chmod((src / "a.png").c_str(), 0644), 0);
    EXPECT_EQ(ReadFile(src / "a.png"), "source bytes");
}

TEST_F(PermissionTest, FolderThatCannotBeListed)
{
    TRowList list;
    ASSERT_EQ(chmod(src.Path().c_str(), 0300), 0); // enter but not list
    ScanFolder(src.Path(), itPng, list);
    EXPECT_TRUE(list.Empty());
    ASSERT_EQ(chmod(src.Path().c_str(), 0), 0);
    ScanFolder(src.Path(), itPng, list);
    EXPECT_TRUE(list.Empty());
}

TEST_F(PermissionTest, OutputFolderNotWritable)
{
    ASSERT_EQ(chmod(out.Path().c_str(), 0555), 0);
    EXPECT_EQ(Failure(), "Cannot create file " + (out / "MixImage_1.dat") + ": Permission denied");
}

TEST_F(PermissionTest, OutputFolderThatMayBeWrittenButNotListed)
{
    ASSERT_EQ(chmod(out.Path().c_str(), 0300), 0);
    EXPECT_EQ(Failure(), "");
    ASSERT_EQ(chmod(out.Path().c_str(), 0755), 0);
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "source bytes");
    EXPECT_EQ(Cuts(ReadFile(out / "MixImageText.txt")).size(), 1u);
}

TEST_F(PermissionTest, ReadOnlyChunkIsNotAskedAboutAndNotTouched)
{
    WriteFile(out / "MixImage_1.dat", "old chunk");
    ASSERT_EQ(chmod((out / "MixImage_1.dat").c_str(), 0444), 0);
    EXPECT_EQ(Failure(), "Cannot create file " + (out / "MixImage_1.dat") + ": Permission denied");
    EXPECT_EQ(host.Log, (std::vector<std::string>{"StartRun", "RunFailed"}));
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "old chunk");
    EXPECT_FALSE(Exists(out / "MixImageText.txt"));
}

TEST_F(PermissionTest, ReadOnlyTextIsNotTouched)
{
    WriteFile(out / "MixImageText.txt", "old text");
    ASSERT_EQ(chmod((out / "MixImageText.txt").c_str(), 0444), 0);
    EXPECT_EQ(Failure(), "Cannot create file " + (out / "MixImageText.txt") + ": Permission denied");
    EXPECT_EQ(ReadFile(out / "MixImageText.txt"), "old text");
    EXPECT_FALSE(Exists(out / "MixImage_1.dat")) << "refused before anything was created";
}

TEST_F(PermissionTest, LinkUnderTheTextNameInAFolderThatKeepsIt)
{
    // The folder keeps the link (it cannot be deleted there); nothing is
    // written through it, and the chunk is not touched either.
    WriteFile(out / "MixImage_1.dat", "old chunk");
    ASSERT_EQ(symlink("/dev/full", (out / "MixImageText.txt").c_str()), 0);
    ASSERT_EQ(chmod(out.Path().c_str(), 0555), 0);
    host.Answers = {true, true};
    EXPECT_EQ(Failure(), "Cannot create file " + (out / "MixImageText.txt") + ": File exists");
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "old chunk");
    EXPECT_EQ(ReadFile(src / "a.png"), "source bytes");
}

// The checks of both programs read a file's head through TImageHeads: an
// unreadable file is a failure naming it, with the system's reason.
TEST_F(PermissionTest, ImageHeadOfAnUnreadableFile)
{
    chmod((src / "a.png").c_str(), 0);
    try {
        TImageHeads().Read(src.Path(), "a.png");
        ADD_FAILURE() << "read an unreadable file";
    } catch (const TGlimpakError& e) {
        EXPECT_EQ(std::string(e.what()) + ": " + e.Reason(),
                  "Cannot open file " + (src / "a.png") + ": Permission denied");
    }
}

} // namespace

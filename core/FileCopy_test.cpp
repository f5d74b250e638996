// A source rewritten in place while it is copied, as "cat new > b.lbm" does
// it: the same size, every byte delivered, half of them old.
#include "core/FileCopy.h"

#include "core/Error.h"
#include "testsupport/FolderState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// More than one block of the copy inside the kernel, so that the copy is
// asked to go on at least twice.
constexpr std::size_t Size = (std::size_t{16} << 20) + 4096;

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(source, Pattern(Size, 1));
        // Times long past: a rewrite shows however coarse the clock.
        AgeAll(work.Path());
        ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
    }

    // Copies the source into a new chunk, calling rewrite before block n.
    std::string CopyRewritingBefore(int n)
    {
        Disk::THandle file;
        Disk::TEntry entry;
        EXPECT_TRUE(Disk::OpenForReadingAt(folder, "b.lbm", file, entry).Ok());
        Disk::THandle chunkHandle;
        EXPECT_TRUE(Disk::CreateAt(folder, "MixImage_1.dat", chunkHandle).Ok());
        TOutputFile chunk(std::move(chunkHandle), work / "MixImage_1.dat");
        int blocks = 0;
        try {
            TFileCopier().Copy(file, entry, source, chunk, [&] {
                if (++blocks == n)
                    WriteFile(source, Pattern(Size, 2));
            });
        } catch (const TGlimpakError& e) {
            return e.what();
        }
        EXPECT_GE(blocks, 2);
        return "";
    }

    TTempDir work;
    const std::string source = work / "b.lbm";
    Disk::THandle folder;
};

TEST_F(FileCopyTest, ARewriteAtTheSameSizeDuringTheCopyFailsIt)
{
    for (const int n : {1, 2}) {
        SCOPED_TRACE("rewritten before block " + std::to_string(n));
        EXPECT_EQ(CopyRewritingBefore(n), "File " + source + " changed while it was being packed");
        std::filesystem::remove(work / "MixImage_1.dat");
        WriteFile(source, Pattern(Size, 1));
        AgeAll(work.Path());
    }
}

TEST_F(FileCopyTest, AnUntouchedSourceIsCopiedWhole)
{
    EXPECT_EQ(CopyRewritingBefore(0), "");
    EXPECT_EQ(ReadFile(work / "MixImage_1.dat"), Pattern(Size, 1));
}

} // namespace

// A source rewritten in place while it is copied, as "cat new > b.lbm" does
// it: the same size, every byte delivered, half of them old.
#include "core/FileCopy.h"

#include "core/Error.h"
#include "testsupport/FolderState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>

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

// Small files, read whole beside each other, and large ones after them.
class GatheredCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
        Disk::THandle chunkHandle;
        ASSERT_TRUE(Disk::CreateAt(folder, "MixImage_1.dat", chunkHandle).Ok());
        chunk.emplace(std::move(chunkHandle), work / "MixImage_1.dat");
    }

    // Opens a file of the folder and copies it; the head it gives.
    std::string CopyFile(const std::string& name)
    {
        Disk::THandle file;
        Disk::TEntry entry;
        EXPECT_TRUE(Disk::OpenForReadingAt(folder, name, file, entry).Ok());
        return std::string(copier.Copy(file, entry, work / name, *chunk, [] {}));
    }

    TTempDir work;
    Disk::THandle folder;
    std::optional<TOutputFile> chunk;
    TFileCopier copier;
};

TEST_F(GatheredCopyTest, FilesOfEverySizeGoInWholeAndInOrderWithTheirHeads)
{
    const std::size_t sizes[] = {0, 1, 33, 34, 40000, (64 << 10) - 1, 64 << 10, 300000, 5};
    std::string expected;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const std::string name = "f" + std::to_string(i);
        const std::string bytes = Pattern(sizes[i], static_cast<unsigned>(i));
        WriteFile(work / name, bytes);
        EXPECT_EQ(CopyFile(name), bytes.substr(0, 33)) << sizes[i];
        expected += bytes;
    }
    copier.Flush(*chunk);
    chunk->Close();
    EXPECT_EQ(ReadFile(work / "MixImage_1.dat"), expected);
}

TEST_F(GatheredCopyTest, AFileThatGrewOrShrankOnceOpenFailsTheCopy)
{
    const struct {
        std::size_t Size;
        std::size_t Now;
        const char* Failure;
    } cases[] = {
        {100, 101, "grew"},       {100, 40, "shrank"},    {100, 0, "shrank"},
        {200000, 200001, "grew"}, {200000, 20, "shrank"},
    };
    for (const auto& [size, now, failure] : cases) {
        SCOPED_TRACE(std::to_string(size) + " bytes, then " + std::to_string(now));
        WriteFile(work / "f", Pattern(size, 3));
        const std::string path = work / "f";
        Disk::THandle file;
        Disk::TEntry entry;
        ASSERT_TRUE(Disk::OpenForReadingAt(folder, "f", file, entry).Ok());
        WriteFile(path, Pattern(now, 3));
        std::string message;
        try {
            copier.Copy(file, entry, path, *chunk, [] {});
        } catch (const TGlimpakError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "File " + path + " " + failure + " while it was being packed");
    }
}

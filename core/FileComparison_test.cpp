/*
 * Runs the comparison on real files in a temporary folder: a table of short cases, then a large
 * file put in small pieces, then a comparison restarted on another file. The cases share one file
 * name, so each sets up its file before opening it.
 */
#include "core/FileComparison.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The same only for exactly the file's bytes, however they are cut; never
// for a file that is not there.
TEST(FileComparisonTest, SameOnlyForEveryByteAndNoMore)
{
    struct TCase {
        const char* Name;
        const char* Old; // nullptr: no file
        std::vector<std::string> Put;
        bool Same;
    };
    // At 262144 bytes a read, this takes at least three.
    const std::string big = Pattern(700000, 3); // more than one buffer
    const std::vector<TCase> cases = {
        {"the same bytes", "chunk bytes", {"chunk ", "bytes"}, true},
        {"an empty file and nothing", "", {}, true},
        {"one byte other", "chunk bytes", {"chunk bytez"}, false},
        {"the file longer", "chunk bytes", {"chunk"}, false},
        {"the file shorter", "chunk", {"chunk bytes"}, false},
        {"no file", nullptr, {}, false},
    };
    TTempDir work;
    Disk::THandle folder;
    ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the case before left, or the case without a file would find one; removing a
        // missing file does no harm.
        std::filesystem::remove(work / "old");
        if (c.Old)
            WriteFile(work / "old", c.Old);
        TFileComparison comparison = CompareWithFileAt(folder, "old");
        for (const std::string& piece : c.Put)
            comparison.Put(piece.data(), piece.size());
        EXPECT_EQ(comparison.Same(), c.Same);
    }
    WriteFile(work / "old", big);
    TFileComparison whole = CompareWithFileAt(folder, "old");
    // After 170 full pieces, 696320 bytes, the last is cut to 3680.
    for (std::size_t at = 0; at < big.size(); at += 4096)
        whole.Put(big.data() + at, std::min<std::size_t>(4096, big.size() - at));
    EXPECT_TRUE(whole.Same()) << "across the buffer's refills";
    TFileComparison restarted = CompareWithFileAt(folder, "missing");
    restarted.Restart(CompareWithFileAt(folder, "old"));
    // Every byte put agrees, but the file has one left over, so the answer is still no.
    restarted.Put(big.data(), big.size() - 1);
    EXPECT_FALSE(restarted.Same()) << "a byte short";
}

} // namespace

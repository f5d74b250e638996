/*
 * Writes one text through TCrLfWriter into a file in a temporary folder, reads the file back and
 * compares it with a plain character by character conversion. This is done again for each piece
 * size with a fresh folder, file and writer. The writer is flushed before the file is closed, and
 * the file is closed before it is read.
 */
#include "core/CrLfWriter.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string WithCrLf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        // A feed gets a return of its own even after one that is there already: "\r\n" becomes
        // "\r\r\n".
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// Lines of every length, feeds at the ends and side by side, across the
// buffer's edges, put whole and in pieces of every size.
TEST(CrLfWriter, EveryLineFeedBecomesCarriageReturnAndLineFeed)
{
    std::string text = "\n\nfirst\n\n";
    // Round 0 adds only "\r\n\n"; round 1 adds 37 times "b" and one feed.
    for (std::size_t i = 0; text.size() < 300000; ++i)
        text += std::string(i * 37 % 70000, static_cast<char>('a' + i % 26)) + (i % 3 ? "\n" : "\r\n\n");
    text += "last";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{65535}, text.size()}) {
        SCOPED_TRACE(piece);
        TTempDir work;
        Disk::THandle folder;
        Disk::THandle handle;
        ASSERT_TRUE(Disk::OpenFolder(work.Path(), folder).Ok());
        ASSERT_TRUE(Disk::CreateAt(folder, "t.txt", handle).Ok());
        TOutputFile file(std::move(handle), work / "t.txt");
        TCrLfWriter writer(file);
        for (std::size_t at = 0; at < text.size(); at += piece)
            writer.Put(text.data() + at, std::min(piece, text.size() - at));
        writer.Flush();
        file.Close();
        EXPECT_EQ(ReadFile(work / "t.txt"), WithCrLf(text));
    }
}

} // namespace

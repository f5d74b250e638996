#include "cli/ChunkDeflater.h"

#include "cli/DeflatedSize.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::int64_t DeflatedAtOnce(const std::string& bytes)
{
    TDeflatedSize deflated;
    deflated.Add(bytes.data(), bytes.size());
    return deflated.Finish();
}

// Chunks as a run writes them: empty ones that get no byte at all (the
// first, when its file is too large for it), repetitive and random ones,
// written in pieces of every size, some larger than a thread's block.
std::vector<std::string> Chunks()
{
    std::vector<std::string> chunks;
    for (std::size_t k = 0; k < 40; ++k) {
        if (k % 5 == 0)
            chunks.emplace_back();
        else if (k % 5 == 1)
            chunks.push_back(std::string(3000 * k, static_cast<char>('a' + k)));
        else
            chunks.push_back(Pattern(1000 + 20000 * k, static_cast<unsigned>(k)));
    }
    chunks.push_back(Pattern(std::size_t{3} << 20, 99));
    return chunks;
}

void Write(TChunkDeflater& deflater, const std::vector<std::string>& chunks)
{
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        const std::string& bytes = chunks[k];
        for (std::size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece * 3 + 7) {
            piece = std::min(piece, bytes.size() - at);
            deflater.Add(static_cast<std::int32_t>(k + 1), bytes.data() + at, piece);
        }
    }
}

TEST(ChunkDeflater, TheSizesAreThoseOfEachChunkDeflatedAtOnce)
{
    const std::vector<std::string> chunks = Chunks();
    std::vector<std::int64_t> expected;
    std::int64_t total = 0;
    for (const std::string& bytes : chunks) {
        expected.push_back(DeflatedAtOnce(bytes));
        total += static_cast<std::int64_t>(bytes.size());
    }
    EXPECT_EQ(expected[0], 0) << "jar stores an empty entry: 0 bytes";

    // Two chunks more than were written to, empty: a run whose last files were empty.
    expected.insert(expected.end(), {0, 0});

    // Deflated as the bytes come, by threads or by the caller.
    TChunkDeflater deflater(total, chunks.size());
    for (const std::string& bytes : chunks)
        EXPECT_TRUE(deflater.Wants(static_cast<std::int64_t>(bytes.size())));
    Write(deflater, chunks);
    const TChunkDeflater::TResult result = deflater.Finish(chunks.size() + 2);
    EXPECT_EQ(result.Missing, TChunkDeflater::TMissing::Nothing);
    EXPECT_EQ(result.Sizes, expected);
}

// A run that looks far larger than the bound at first (a million files to
// come) is let go of at once, its bytes neither copied nor deflated, and
// says so: the caller deflates the chunks as written if it was not.
TEST(ChunkDeflater, APackThatLooksFarLargerIsLeftToBeReadBack)
{
    TChunkDeflater deflater(std::int64_t{1} << 20, 1000000);
    EXPECT_FALSE(deflater.Wants(1000));
    EXPECT_FALSE(deflater.Wants(10)) << "not again once let go";
    deflater.Add(1, std::string(1000, 'x').data(), 1000);
    const TChunkDeflater::TResult result = deflater.Finish(1);
    EXPECT_EQ(result.Missing, TChunkDeflater::TMissing::ReadBack);
    EXPECT_TRUE(result.Sizes.empty());
}

TEST(ChunkDeflater, PastItsBoundItGivesUpForGood)
{
    TChunkDeflater deflater(1000);
    EXPECT_TRUE(deflater.Wants(600));
    deflater.Add(1, std::string(600, 'x').data(), 600);
    EXPECT_TRUE(deflater.Wants(400)) << "exactly at the bound";
    EXPECT_FALSE(deflater.Wants(1));
    EXPECT_FALSE(deflater.Wants(0)) << "not again once given up";
    deflater.Add(2, "more", 4);
    const TChunkDeflater::TResult result = deflater.Finish(2);
    EXPECT_EQ(result.Missing, TChunkDeflater::TMissing::TooLarge);
    EXPECT_TRUE(result.Sizes.empty());
}

TEST(ChunkDeflater, ARunWithNoBytesHasEmptyChunks)
{
    TChunkDeflater deflater(100);
    EXPECT_EQ(deflater.Finish(1).Sizes, std::vector<std::int64_t>{0});
}

} // namespace

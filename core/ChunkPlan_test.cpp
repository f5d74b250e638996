#include "core/ChunkPlan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::vector<std::string> Placed(const TChunkPlan& plan)
{
    std::vector<std::string> placed;
    for (const TPlacement& p : plan.Files)
        placed.push_back(std::to_string(p.Chunk) + ":" + std::to_string(p.Offset) + ":" +
                         std::to_string(p.Length));
    return placed;
}

TEST(ChunkPlan, RuleIsStrictlyLess)
{
    struct Case {
        std::int64_t limit;
        std::vector<std::int64_t> lengths;
        std::vector<std::string> expected; // "chunk:offset:length" per file
        std::vector<std::int64_t> chunks;
    };
    const Case cases[] = {
        // The worked example: 600, 500 and 300 bytes under 1 KB.
        {1024, {600, 500, 300}, {"1:0:600", "2:0:500", "2:500:300"}, {600, 800}},
        // A total exactly at the limit stays; one byte more opens the next chunk.
        {1024, {1000, 24, 1}, {"1:0:1000", "1:1000:24", "2:0:1"}, {1024, 1}},
        // A first file over the limit leaves chunk 1 empty.
        {1024, {1025, 10}, {"2:0:1025", "3:0:10"}, {0, 1025, 10}},
        // Limit 0: any total above 0 opens a chunk; an empty first file stays in chunk 1.
        {0, {0, 10, 20, 0}, {"1:0:0", "2:0:10", "3:0:20", "4:0:0"}, {0, 10, 20, 0}},
        // A negative limit: even an empty file is over it.
        {-1024, {0, 5}, {"2:0:0", "3:0:5"}, {0, 0, 5}},
        // No files: one empty chunk.
        {1024, {}, {}, {0}},
        // Limits and offsets beyond 32 bits.
        {std::int64_t{2147483647} * 1024,
         {std::int64_t{3} << 30, std::int64_t{3} << 30},
         {"1:0:3221225472", "1:3221225472:3221225472"},
         {std::int64_t{6} << 30}},
    };
    for (const Case& c : cases) {
        const TChunkPlan plan = PlanChunks(c.lengths, c.limit);
        EXPECT_EQ(Placed(plan), c.expected) << "limit " << c.limit;
        EXPECT_EQ(plan.ChunkLengths, c.chunks) << "limit " << c.limit;
    }
}

// Over random sizes and limits the plan keeps the rule's promises: files lie
// back to back from offset 0, a chunk past the limit holds one file, and
// every chunk but the first holds at least one.
TEST(ChunkPlan, InvariantsOverRandomCases)
{
    std::mt19937_64 random(20261220);
    for (int round = 0; round < 2000; ++round) {
        const std::int64_t limit = static_cast<std::int64_t>(random() % 5000);
        std::vector<std::int64_t> lengths(random() % 40);
        for (std::int64_t& length : lengths)
            length = static_cast<std::int64_t>(random() % 3000);
        const TChunkPlan plan = PlanChunks(lengths, limit);
        std::vector<std::int64_t> filled(plan.ChunkLengths.size(), 0);
        std::vector<int> count(plan.ChunkLengths.size(), 0);
        std::int32_t last = 1;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const TPlacement& p = plan.Files[i];
            ASSERT_TRUE(p.Chunk == last || p.Chunk == last + 1);
            last = p.Chunk;
            const auto at = static_cast<std::size_t>(p.Chunk - 1);
            ASSERT_EQ(p.Offset, filled[at]);
            ASSERT_EQ(p.Length, lengths[i]);
            filled[at] += p.Length;
            ++count[at];
        }
        ASSERT_EQ(filled, plan.ChunkLengths);
        for (std::size_t n = 0; n < filled.size(); ++n) {
            if (n > 0) {
                ASSERT_GE(count[n], 1);
            }
            if (filled[n] > limit) {
                ASSERT_LE(count[n], 1);
            }
        }
    }
}

} // namespace

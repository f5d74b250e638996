/*
 * Checks that the parallel run gives the same sizes as deflating the chunks one by one, and that a
 * throwing feed makes the whole call throw. ChunkBytes derives a chunk from its number alone, so
 * threads share no state and both runs see the same bytes.
 */
#include "cli/DeflatedChunks.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Chunks of every kind: empty, repetitive, random, and one fed in pieces.
std::string ChunkBytes(std::size_t k)
{
    if (k % 4 == 0)
        return "";
    if (k % 4 == 1)
        return std::string(1000 * k, static_cast<char>('a' + k % 26));
    return Pattern(300 * k, static_cast<unsigned>(k));
}

void Feed(std::size_t k, TDeflatedSize& deflated, std::vector<char>& /*buffer*/)
{
    const std::string bytes = ChunkBytes(k);
    // Chunk 1's 1000 bytes go in as 777 and 223; an empty chunk never reaches Add, so Finish alone
    // gives its size.
    for (std::size_t at = 0; at < bytes.size(); at += 777)
        deflated.Add(bytes.data() + at, std::min<std::size_t>(777, bytes.size() - at));
}

TEST(DeflatedChunks, SideBySideTheSizesAreThoseOfOneAfterTheOther)
{
    constexpr std::size_t Count = 61;
    std::vector<std::int64_t> alone;
    for (std::size_t k = 0; k < Count; ++k) {
        TDeflatedSize deflated;
        const std::string bytes = ChunkBytes(k);
        deflated.Add(bytes.data(), bytes.size());
        alone.push_back(deflated.Finish());
    }
    EXPECT_EQ(DeflatedChunks(Count, Feed), alone);
    // One chunk starts no helper thread; with none, the first index taken is already past the end.
    EXPECT_EQ(DeflatedChunks(1, Feed), std::vector<std::int64_t>{alone[0]});
    EXPECT_TRUE(DeflatedChunks(0, Feed).empty());
}

TEST(DeflatedChunks, AFailingFeedFailsTheFiguresOnce)
{
    // The first, a middle and the last of 200 chunks. A single index throws, so the message is the
    // same whichever thread takes it.
    for (const std::size_t failing : {0, 17, 199}) {
        SCOPED_TRACE(failing);
        const auto feed = [failing](std::size_t k, TDeflatedSize& deflated, std::vector<char>& buffer) {
            if (k == failing)
                throw std::runtime_error("chunk " + std::to_string(k));
            Feed(k, deflated, buffer);
        };
        try {
            DeflatedChunks(200, feed);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "chunk " + std::to_string(failing));
        }
    }
}

} // namespace

#include "core/PiecedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Range(const TPiecedText& text, std::size_t from, std::size_t to)
{
    std::string out;
    text.WriteRange(from, to, [&out](const char* bytes, std::size_t size) { out.append(bytes, size); });
    return out;
}

// Appends of every size, some far larger than a piece, read back whole and
// in ranges that start and end inside pieces and across their borders.
TEST(PiecedText, KeepsEveryByteAcrossPieces)
{
    TPiecedText text;
    std::string expected;
    for (const std::size_t size : {0u, 1u, 7u, 4096u, 262143u, 1u, 600000u, 262144u, 3u}) {
        std::string part(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            part[i] = static_cast<char>('a' + (expected.size() + i) % 23);
        text.Append(part);
        expected += part;
    }
    ASSERT_EQ(text.Size(), expected.size());
    EXPECT_EQ(Range(text, 0, text.Size()), expected);
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{262140, 262150},
                                   {5, 524300},
                                   {262144, 262144},
                                   {300000, expected.size()}})
        EXPECT_EQ(Range(text, from, to), expected.substr(from, to - from)) << from << " to " << to;

    text.Clear();
    text.Append("again");
    EXPECT_EQ(Range(text, 0, text.Size()), "again");
}

} // namespace

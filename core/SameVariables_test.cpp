#include "core/SameVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Many names, most alone: only those javac reads alike are paired, each
// with the first other one in packing order.
TEST(SameVariables, PairsOnlyTheNamesJavacReadsAlike)
{
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i)
        names.push_back("sprite" + std::to_string(i) + ".lbm");
    names[7] = "sprite3.png";                // javac reads it as sprite3's
    names[9000] = "sprite3\xe2\x80\x8b.lbm"; // U+200B is left out
    names[9001] = "sprite9001.x.png";        // only "sprite9001" counts
    names.push_back("sprite19999.lbm");      // the very same name again
    const std::atomic<bool> stop{false};
    const auto same = SameVariables(
        names.size(), [&](std::size_t i) { return std::string_view(names[i]); }, stop);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(*same, (TSameVariables{{3, 7}, {7, 3}, {9000, 3}, {19999, 20000}, {20000, 19999}}));
}

TEST(SameVariables, AStoppedCensusGivesNothing)
{
    const std::atomic<bool> stop{true};
    std::size_t asked = 0;
    const auto same = SameVariables(
        100000,
        [&](std::size_t) {
            ++asked;
            return std::string_view("a.lbm");
        },
        stop);
    EXPECT_FALSE(same.has_value());
    EXPECT_LT(asked, 100000u);
}

} // namespace

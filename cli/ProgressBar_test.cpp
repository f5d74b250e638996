#include "cli/ProgressBar.h"

#include <gtest/gtest.h>

namespace {

// The line never reaches the terminal's last column, where it would wrap;
// the bar gives way first, then the figures are cut.
TEST(ProgressLine, FitsTheTerminalsWidth)
{
    const std::string figures = "45%  12/100 files  123456 bytes";
    const std::string full = "[#############                 ] " + figures;
    // A bar of width w holds 45 * w / 100 marks.
    const auto bar = [&](std::size_t width) {
        const std::size_t marks = 45 * width / 100;
        return "[" + std::string(marks, '#') + std::string(width - marks, ' ') + "] " + figures;
    };
    const std::vector<std::pair<int, std::string>> cases = {
        {0, full},     {200, full},   {65, full},
        {64, bar(29)}, {50, bar(15)}, {45, bar(10)},
        {44, figures}, {32, figures}, {20, figures.substr(0, 19)},
        {1, ""},
    };
    for (const auto& [columns, line] : cases) {
        EXPECT_EQ(ProgressLine(45, 12, 100, 123456, columns), line) << columns << " columns";
        if (columns > 0) {
            EXPECT_LT(line.size(), static_cast<std::size_t>(columns));
        }
    }
}

TEST(ProgressLine, TheBarIsFilledByThePercentage)
{
    EXPECT_EQ(ProgressLine(0, 0, 3, 0, 0), "[                              ] 0%  0/3 files  0 bytes");
    EXPECT_EQ(ProgressLine(100, 3, 3, 9, 0), "[##############################] 100%  3/3 files  9 bytes");
}

} // namespace

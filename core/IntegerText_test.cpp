/*
 * Checks StrToInt against a table of accepted and refused texts. A helper turns the expected
 * exception into an empty optional, so one comparison per row covers both outcomes.
 */
#include "core/IntegerText.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<std::int32_t> Read(const std::string& text)
{
    try {
        return StrToInt(text);
    } catch (const TGlimpakError& e) {
        // Each refused row also checks the message, which must quote the text untrimmed, blanks
        // included.
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
}

TEST(StrToInt, TableOfForms)
{
    // The limits stand beside their neighbours: 2147483647 is read, 2147483648 is not, while
    // -2147483648 still is. "00x10" is refused because its first two characters are "00", which is
    // no prefix, so the "x" is met as a decimal digit.
    const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
        {"50", 50},
        {"0", 0},
        {"0050", 50},
        {"   50", 50},
        {"+50", 50},
        {"-50", -50},
        {"  -7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$10", 16},
        {"$ff", 255},
        {"$FF", 255},
        {"x1A", 26},
        {"X1a", 26},
        {"0x10", 16},
        {"0X10", 16},
        {"  $7FFFFFFF", 2147483647},
        {"$80000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"-$10", std::nullopt},
        {"+0x10", std::nullopt},
        {"$g", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"50 ", std::nullopt},
        {"5 0", std::nullopt},
        {"\t50", std::nullopt},
        {"50k", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5", std::nullopt},
        {"00x10", std::nullopt},
        {"--5", std::nullopt},
        {"\xef\xbc\x95\xef\xbc\x90", std::nullopt}, // full-width digits
    };
    // The quotes in the failure message make blank and empty texts visible.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Read(text), value) << "'" << text << "'";
}

} // namespace

/*
 * Checks Base64 against the standard's vectors, which cover every padding length, and against
 * bytes above 0x7F, which break an encoder that sign-extends its chars.
 */
#include "cli/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, TheStandardsTestVectors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\x80", "//6A"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Base64(bytes), text) << bytes;
}

} // namespace

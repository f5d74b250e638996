#include "core/PrintableText.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, ControlCharactersAreEscapedAndEverythingElseKept)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.lbm", "plain.lbm"},
        {"\x1b[31mred.lbm", "\\x1b[31mred.lbm"},
        {"line\nfeed\r\t.lbm", "line\\x0afeed\\x0d\\x09.lbm"},
        {std::string("nul\0.lbm", 8), "nul\\x00.lbm"},
        {"del\x7f.lbm", "del\\x7f.lbm"},
        // U+009B, the one-character CSI, in UTF-8 and as a stray byte.
        {"csi\xc2\x9b"
         "2J.lbm",
         "csi\\xc2\\x9b2J.lbm"},
        {"csi\x9b"
         "2J.lbm",
         "csi\\x9b2J.lbm"},
        // U+00A0 and up, Korean, and bytes that are no UTF-8 but no control.
        {"nbsp\xc2\xa0\xed\x95\x9c.lbm", "nbsp\xc2\xa0\xed\x95\x9c.lbm"},
        {"latin\xff\xe9.lbm", "latin\xff\xe9.lbm"},
        {"back\\slash", "back\\slash"},
        // A cut-off sequence whose second byte is a C1 byte on its own.
        {"cut\xe2\x80", "cut\xe2\\x80"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(PrintableText(text), shown) << text;
}

} // namespace

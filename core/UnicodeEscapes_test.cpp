#include "core/UnicodeEscapes.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* Source;
    const char* Text; // as javac reads it
    bool Translated;
};

// JLS 3.3 as javac 17 applies it.
const TCase Cases[] = {
    {"plain", "plain", false},
    {"a\\u0062", "ab", true},
    {"\\uuuu0041B", "AB", true},                  // any number of u's
    {"\\u00E9\\u00e9", "\xc3\xa9\xc3\xa9", true}, // either case of hex digit
    {"q\\u000a", "q\n", true},
    {"\\uD55C", "\xed\x95\x9c", true},            // U+D55C, a Hangul syllable
    {"\\ud83d\\ude00", "\xf0\x9f\x98\x80", true}, // a surrogate pair, one character
    {"a\\\\u0062", "a\\\\u0062", false},          // the backslash is escaped itself
    {"a\\\\\\u0062", "a\\\\b", true},             // three backslashes: the third begins one
    {"\\u005c\\u0062", "\\b", true},              // a translated backslash begins nothing
    {"\\u005cu0062", "\\u0062", true},
    {"a\\u006", "a\\u006", false}, // too few hex digits
    {"a\\u00g1", "a\\u00g1", false},
    {"a\\x", "a\\x", false},
    {"\\ud83d", "\\ud83d", false},        // a high surrogate alone
    {"\\ude00x", "\\ude00x", false},      // a low surrogate alone
    {"\\ud83d\\u0041", "\\ud83dA", true}, // no partner: kept, the next escape read
    {"end\\", "end\\", false},
};

TEST(UnicodeEscapes, TranslatesAsJavac)
{
    for (const TCase& c : Cases) {
        const TUnicodeEscapes read(c.Source);
        EXPECT_EQ(read.Text(), c.Text) << c.Source;
        EXPECT_EQ(read.Translated(), c.Translated) << c.Source;
    }
}

TEST(UnicodeEscapes, ANameWithoutBackslashIsNotCopied)
{
    const std::string name = "no_escape_here";
    const TUnicodeEscapes read(name);
    EXPECT_EQ(read.Text().data(), name.data());
}

} // namespace

#include "core/JavaNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct TCase {
    const char* Text;
    bool Valid;
    const char* Why;
};

// Java's verdicts (Character.isJavaIdentifierPart) on the characters that
// file names tend to hold, and on bytes that are no UTF-8 at all.
const TCase Cases[] = {
    {"", true, "the base name of a name without a dot"},
    {"Title_2$", true, "ASCII letters, digits, underscore, dollar"},
    {"하늘", true, "Hangul syllables"},
    {"caf\xc3\xa9", true, "U+00E9 Latin letter"},
    {"\xc2\xa2", true, "U+00A2 cent sign: currency symbols are allowed"},
    {"a\xcc\x81", true, "U+0301 combining acute accent"},
    {"\xe2\x85\xab", true, "U+216B Roman numeral twelve, a letter number"},
    {"a\xe2\x80\x8d"
     "b",
     true, "U+200D zero width joiner, ignorable"},
    {"\xf0\x9d\x91\xa5", true, "U+1D465 mathematical italic x, outside the BMP"},
    {"sky-1", false, "hyphen"},
    {"two words", false, "blank"},
    {"a(1)", false, "parentheses"},
    {"a\xc2\xb7"
     "b",
     false, "U+00B7 middle dot"},
    {"\xc2\xa0", false, "U+00A0 no-break space"},
    {"\xe3\x80\x80", false, "U+3000 ideographic space"},
    {"\xe3\x83\xbb", false, "U+30FB katakana middle dot"},
    {"\xf0\x9f\x98\x80", false, "U+1F600 emoji"},
    {"bad\xff", false, "a byte that starts no UTF-8 sequence"},
    {"\xea\xb0", false, "a sequence cut short"},
    {"\xc1\x81", false, "an overlong form of A"},
    {"\xed\xa0\x80", false, "a UTF-16 surrogate"},
    {"\xf4\x90\x80\x80", false, "beyond U+10FFFF"},
    {"\xb0", false, "a continuation byte alone"},
};

TEST(JavaNames, IdentifiersAgreeWithJava)
{
    for (const TCase& c : Cases)
        EXPECT_EQ(IsJavaIdentifierTail(c.Text), c.Valid) << c.Why;
}

// What javac compares when it looks for a variable defined twice.
TEST(JavaNames, JavacSpellingLeavesOutIgnorables)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"a\xe2\x80\x8b", "a"}, // U+200B zero width space
        {"\xef\xbb\xbf"
         "b\xc2\xad"
         "c",
         "bc"},               // U+FEFF byte order mark, U+00AD soft hyphen
        {"x\x01y\x7f", "xy"}, // C0 and C1 controls
        {"\xf3\xa0\x80\x81"
         "tag",
         "tag"}, // U+E0001 language tag, outside the BMP
        {"\xe2\x80\x8b", ""},
        {"\xed\x9e\xb0", "\xed\x9e\xb0"},   // U+D7B0, a Hangul jamo: kept
        {"bad\xff\xe2\x80\x8b", "bad\xff"}, // a stray byte stays, the rest is read
    };
    for (const auto& [name, spelling] : cases)
        EXPECT_EQ(JavacSpelling(name), spelling) << name;
}

// "img" + base name as javac reads it, escapes and all.
TEST(JavaNames, DeclaresIdentifierReadsEscapes)
{
    const std::pair<const char*, bool> cases[] = {
        {"a\\u0062", true},        // imgab
        {"q\\u000a", true},        // imgq, then a line end before the ";"
        {"q\\u0020\\u0009", true}, // blanks only at the end
        {"q\n", true},             // a line feed in the name itself
        {"q\\u0020r", false},      // a blank inside
        {"\\u000aq", false},       // img, a line end, then q
        {"a\\u002db", false},      // an escaped hyphen is still a hyphen
        {"a\\\\u0062", false},     // no escape: a backslash
        {"\\uD55C\\uB298", true},  // 한늘
        {"\\ud83d\\ude00", false}, // an emoji, even when escaped
        {"\\u002f\\u002f", false}, // "//" would swallow the ";"
    };
    for (const auto& [base, declares] : cases)
        EXPECT_EQ(DeclaresIdentifier(base), declares) << base;
}

TEST(JavaNames, JavacSpellingReadsEscapesAndEnds)
{
    EXPECT_EQ(JavacSpelling("a\\u0062"), "ab");
    EXPECT_EQ(JavacSpelling("q\\u000a"), "q");
    EXPECT_EQ(JavacSpelling("q \t"), "q");
    EXPECT_EQ(JavacSpelling("a\\u200b"), "a"); // an escaped ignorable is ignored too
    EXPECT_EQ(JavacReading("a\\u0062\\u200b"), "ab\xe2\x80\x8b");
    EXPECT_EQ(JavacReading("plain"), "plain");
    EXPECT_TRUE(HasUnicodeEscape("x\\u0041"));
    EXPECT_FALSE(HasUnicodeEscape("x\\\\u0041"));
}

TEST(JavaNames, DeclarationTroubles)
{
    const std::vector<std::string_view> names = {
        "a.png",             // 0: same variable as 1 and 4
        "a\xe2\x80\x8b.png", // 1
        "sky-1.lbm",         // 2: not an identifier, alone
        "b.lbm",             // 3: fine
        "a.lbm",             // 4
        "sky-1.png",         // 5: not an identifier, and the same as 2
        "\xea\xb0\x80.png",  // 6: fine
        "x.y.png",           // 7: fine, only "x" counts
        "a\\u0062.png",      // 8: javac reads imgab, as 9 declares
        "ab.png",            // 9
        "b\\\\u0061.png",    // 10: an escaped backslash: not an identifier
        "q\\u000a.lbm",      // 11: compiles, as imgq
    };
    const std::vector<TDeclarationTrouble> troubles = DeclarationTroubles(names);
    ASSERT_EQ(troubles.size(), names.size());
    const auto same = [&](std::size_t i) { return troubles[i].SameAs.value_or(99); };
    EXPECT_EQ(same(0), 1u);
    EXPECT_EQ(same(1), 0u);
    EXPECT_EQ(same(4), 0u);
    EXPECT_EQ(same(2), 5u);
    EXPECT_EQ(same(5), 2u);
    EXPECT_EQ(same(8), 9u);
    EXPECT_EQ(same(9), 8u);
    for (const std::size_t fine : {3u, 6u, 7u, 11u})
        EXPECT_FALSE(troubles[fine].Any()) << names[fine];
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(troubles[i].NotIdentifier, i == 2 || i == 5 || i == 10) << names[i];
    EXPECT_TRUE(DeclarationTroubles({}).empty());
}

} // namespace

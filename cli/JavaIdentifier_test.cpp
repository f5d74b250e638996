/*
 * Runs IsJavaIdentifierTail over a table of texts and compares each verdict with the expected one;
 * the table mixes accepted and refused characters with malformed UTF-8.
 */
#include "JavaIdentifier.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    // Some literals are split before a 'b' because a hex escape takes in every hex digit that
    // follows: "\x8db" would be a single escape. The text ends at its first NUL, so a case cannot
    // hold one.
    const char* Text;
    bool Valid;
    // Printed when the verdict differs, since the raw bytes may not be readable.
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
    {"a\xe2\x80\x8d" "b", true, "U+200D zero width joiner, ignorable"},
    {"\xf0\x9d\x91\xa5", true, "U+1D465 mathematical italic x, outside the BMP"},
    {"sky-1", false, "hyphen"},
    {"two words", false, "blank"},
    {"a(1)", false, "parentheses"},
    {"a\xc2\xb7" "b", false, "U+00B7 middle dot"},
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

TEST(JavaIdentifierTest, AgreesWithJava)
{
    // A mismatch does not stop the loop, so one run shows each wrong verdict.
    for (const TCase& c : Cases)
        EXPECT_EQ(IsJavaIdentifierTail(c.Text), c.Valid) << c.Why;
}

} // namespace

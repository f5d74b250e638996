/*
 * Checks the name conversions in both directions, with valid and invalid input, and the long-path
 * forms with their removal.
 */
#include "core/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, NamesConvertBothWaysExactly)
{
    const std::pair<std::string, std::wstring> cases[] = {
        {"a.png", L"a.png"},
        {"\xEC\x82\xAC\xEC\xA7\x84.png", L"\xC0AC\xC9C4.png"},                // 사진.png
        {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}}, // an emoji: a surrogate pair
        {"", L""},
    };
    // Each direction is held against written-out text, since a round trip alone would pass if both
    // made matching mistakes.
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(Utf16Name(utf8), utf16) << utf8;
        EXPECT_EQ(Utf8Name(utf16), utf8) << utf8;
    }
}

// Windows allows names that are not valid UTF-16; they still come back to
// the very same name, through bytes that are not valid UTF-8.
TEST(Utf16, UnpairedSurrogatesComeBackUnchanged)
{
    // The last name holds a low surrogate before a high one: the wrong order, so they must not be
    // joined into one character.
    const std::wstring names[] = {
        std::wstring{L'a', wchar_t(0xD800), L'b'},
        std::wstring{wchar_t(0xDC00)},
        std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)},
    };
    for (const std::wstring& name : names)
        EXPECT_EQ(Utf16Name(Utf8Name(name)), name);
    EXPECT_EQ(Utf8Name(std::wstring{wchar_t(0xD800)}), "\xED\xA0\x80");
}

TEST(Utf16, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ(Utf16Name("a\xFF"
                        "b"),
              (std::wstring{L'a', wchar_t(0xFFFD), L'b'}));
    EXPECT_EQ(Utf16Name("\xC0\x80"), (std::wstring{wchar_t(0xFFFD), wchar_t(0xFFFD)})) << "overlong";
    // The lead byte announces three bytes and only two are there. Both are replaced, one by one.
    EXPECT_EQ(Utf16Name("\xE3\x81"), (std::wstring{wchar_t(0xFFFD), wchar_t(0xFFFD)})) << "cut short";
}

TEST(Utf16, LongPathsGetTheFormWithoutTheLimit)
{
    // 300 characters put both paths above the length at which the prefix is added.
    const std::wstring folder(300, L'x');
    const std::wstring drive = L"C:\\" + folder;
    const std::wstring share = L"\\\\server\\share\\" + folder;
    EXPECT_EQ(LongPathForm(drive), L"\\\\?\\" + drive);
    EXPECT_EQ(LongPathForm(share), L"\\\\?\\UNC\\server\\share\\" + folder);
    // A path already in the long form must not get a second prefix.
    EXPECT_EQ(LongPathForm(L"\\\\?\\" + drive), L"\\\\?\\" + drive);
    EXPECT_EQ(LongPathForm(L"C:\\short"), L"C:\\short");
    EXPECT_EQ(WithoutLongPrefix(LongPathForm(drive)), drive);
    EXPECT_EQ(WithoutLongPrefix(LongPathForm(share)), share);
}

} // namespace

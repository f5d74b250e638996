#include "cli/FilesFrom.h"

#include "cli/UsageError.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using TNames = std::vector<std::string>;

// "가" (U+AC00) and "é" (U+00E9) in each encoding a Windows or Linux tool
// writes a list in.
const std::string Ga = "\xEA\xB0\x80";
const std::string E = "\xC3\xA9";

std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(ListedNames, EveryEncodingAndLineEndGivesTheSameNames)
{
    const TNames names{"src/" + Ga + ".png", "src/" + E + ".lbm"};
    const std::u16string wide = u"src/\uAC00.png\r\nsrc/\u00E9.lbm\r\n";
    const std::vector<std::pair<const char*, std::string>> lists = {
        {"LF", names[0] + "\n" + names[1] + "\n"},
        {"CR LF", names[0] + "\r\n" + names[1] + "\r\n"},
        {"CR LF, the last line without", names[0] + "\r\n" + names[1]},
        {"blank lines", "\r\n" + names[0] + "\r\n\r\n\n" + names[1] + "\r\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + names[0] + "\r\n" + names[1] + "\r\n"},
        {"UTF-16 LE", Utf16(wide, false)},
        {"UTF-16 BE", Utf16(wide, true)},
    };
    for (const auto& [form, bytes] : lists)
        EXPECT_EQ(ListedNames(bytes, false, "list"), names) << form;
}

TEST(ListedNames, NulSeparatedListsKeepEveryCarriageReturn)
{
    const std::vector<std::tuple<const char*, std::string, TNames>> cases = {
        {"a name that ends in CR", "a.png\r" + std::string(1, '\0') + "b.png", {"a.png\r", "b.png"}},
        {"a line feed in a name", std::string("a\nb.png\0", 8), {"a\nb.png"}},
        {"UTF-8 mark", "\xEF\xBB\xBF" + Ga + ".png" + std::string(1, '\0'), {Ga + ".png"}},
        {"UTF-16 LE", Utf16(std::u16string(u"\uAC00.png\0b.png\r", 12), false), {Ga + ".png", "b.png\r"}},
    };
    for (const auto& [form, bytes, names] : cases)
        EXPECT_EQ(ListedNames(bytes, true, "list"), names) << form;
}

// Cut short, the last name would be another name.
TEST(ListedNames, Utf16CutShortIsRefused)
{
    try {
        ListedNames(Utf16(u"a.png", false) + "b", false, "list.txt");
        ADD_FAILURE() << "taken";
    } catch (const TUsageError& e) {
        EXPECT_STREQ(e.what(), "cannot read 'list.txt' (--files-from): UTF-16 with an odd number of bytes");
    }
}

#ifndef _WIN32
// On Linux a name is its bytes: a list that is not UTF-8 lists them as they are.
TEST(ListedNames, BytesThatAreNotUtf8StayTheNamesOnLinux)
{
    EXPECT_EQ(ListedNames("\xB0\xA1.png\r\n\xFF.lbm\n", false, "list"), (TNames{"\xB0\xA1.png", "\xFF.lbm"}));
}
#endif

// Read by its name through the platform: a Korean name, standard input's
// stand-in (a device that reads as empty), a missing list.
TEST(ReadFilesFrom, AListIsReadByItsName)
{
    const TTempDir work;
    const std::string list = work / "\xEB\xAA\xA9\xEB\xA1\x9D.txt"; // 목록.txt
    WriteFile(list, "a.png\r\nb.png\r\n");
    EXPECT_EQ(ReadFilesFrom(list, false), (TNames{"a.png", "b.png"}));
    EXPECT_EQ(ReadFilesFrom(NullDevice(), false), TNames{});
    EXPECT_THROW(ReadFilesFrom(work / "missing", false), TUsageError);
}

} // namespace

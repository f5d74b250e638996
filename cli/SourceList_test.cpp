#include "cli/SourceList.h"

#include "core/RowList.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names whose collation and byte orders differ: case, accents, digits,
// punctuation, Hangul, a byte that is no UTF-8, a name that is a prefix of
// another, and names longer than the part of a key a sort compares first.
const std::vector<std::string> Names = {
    "b.png",
    "B.png",
    "a.png",
    "A.png",
    "\xc3\xa9t\xc3\xa9.png",
    "ete.png",
    "Ete.png",
    "10.png",
    "9.png",
    "_x.png",
    "x-y.png",
    "xy.png",
    "\xea\xb0\x80.png",
    "\xed\x9e\xa3.png",
    "bad\xff.png",
    "ab.png",
    "abc.png",
    "a_very_long_sprite_name_0001.png",
    "a_very_long_sprite_name_0002.png",
    "a_very_long_Sprite_name_0001.png",
};

std::vector<std::string> SortedByList(const std::vector<std::string>& names)
{
    TSourceList list;
    list.BeginFolder("/src");
    for (const std::string& name : names)
        list.Add(name, 1);
    list.Sort();
    std::vector<std::string> sorted;
    for (std::size_t i = 0; i < list.Count(); ++i)
        sorted.emplace_back(list.Name(i));
    return sorted;
}

std::vector<std::string> SortedByWindow(const std::vector<std::string>& names)
{
    TRowList rows;
    for (const std::string& name : names)
        rows.Add(TFileRow{name, "", "", "/src"});
    return ::Names(rows);
}

// glimpak-pack packs in the order the window's lists show, under a locale
// that collates and under one that orders by bytes, where no key is made.
TEST(SourceList, SortsAsTheWindowsListsDo)
{
    for (const char* locale : {"C", "en_US.UTF-8", "ko_KR.UTF-8"}) {
        PinLocale(locale);
        EXPECT_EQ(SortedByList(Names), SortedByWindow(Names)) << locale;
        std::vector<std::string> reversed(Names.rbegin(), Names.rend());
        EXPECT_EQ(SortedByList(reversed), SortedByWindow(Names)) << locale;
    }
}

// A long list has its keys made on several threads, in parts: the order is
// the same as the window's all the same.
TEST(SourceList, ALongListSortsAsTheWindowsListsDo)
{
    std::vector<std::string> names;
    for (int i = 0; i < 1500; ++i)
        for (const std::string& name : Names)
            names.push_back(std::to_string(i % 7) + name + std::to_string(i));
    for (const char* locale : {"en_US.UTF-8", "ko_KR.UTF-8"}) {
        PinLocale(locale);
        EXPECT_EQ(SortedByList(names), SortedByWindow(names)) << locale;
    }
}

TEST(SourceList, KeepsEachRowsFolderAndSize)
{
    TSourceList list;
    list.BeginFolder("/one");
    list.Add("b.png", 20);
    list.BeginFolder("/two");
    list.Add("a.png", 10);
    list.Add("c.png", 30);
    list.DropFrom(1, [&list](std::size_t i) { return list.Name(i) == "c.png"; });
    list.Sort();
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Path(0), JoinPath("/two", "a.png"));
    EXPECT_EQ(list.Size(0), 10);
    EXPECT_EQ(list.Path(1), JoinPath("/one", "b.png"));
    EXPECT_EQ(list.Sizes(), (std::vector<std::int64_t>{10, 20}));
}

} // namespace

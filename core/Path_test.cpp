/*
 * Pins the path rules with tables of inputs and expected texts. The platform decides which half is
 * compiled: POSIX cases with the forward slash alone, or Windows cases with drives, shares and
 * both slashes. A rule changed for one system is therefore checked only by a build on that system.
 * Each table check prints its input path on failure, which tells the rows apart.
 */
#include "core/Path.h"

#include <gtest/gtest.h>

namespace {

#ifndef _WIN32
TEST(WithoutTrailingSeparators, Table)
{
    // The root is the lower limit: "///" has a root of 1 and loses two characters, while the
    // double separator inside "a//b/" is not at the end and stays.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/", "/home/me"},
        {"/home/me///", "/home/me"},
        {"/home/me", "/home/me"},
        {"/", "/"},
        {"///", "/"},
        {"images/", "images"},
        {"", ""},
        {"a//b/", "a//b"},
    };
    for (const auto& [path, trimmed] : cases)
        EXPECT_EQ(WithoutTrailingSeparators(path), trimmed) << path;
}

TEST(FolderPart, Table)
{
    // For "/a.lbm" the last separator is at 0, inside the root of 1, so the root is returned
    // instead of an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"a.lbm", ""},   {"/a.lbm", "/"}, {"src/a.lbm", "src"}, {"/home/me/a.lbm", "/home/me"},
        {"src/", "src"}, {"", ""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(FolderPart(path), folder) << path;
}

TEST(JoinPath, OneSeparatorAndTheRootKept)
{
    EXPECT_EQ(JoinPath("/home/me", "a.png"), "/home/me/a.png");
    EXPECT_EQ(JoinPath("/", "a.png"), "/a.png");
    // An empty folder is not treated as the current one: the separator is still added and the
    // result is absolute.
    EXPECT_EQ(JoinPath("", "a.png"), "/a.png");
    EXPECT_TRUE(IsAbsolutePath("/a"));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_FALSE(IsPathSeparator('\\')) << "a backslash is part of a name here";
}
#else
// Drive roots, server shares, both slashes, and names right under a root.
TEST(WindowsPaths, Table)
{
    struct Case {
        const char* Path;
        const char* Trimmed;
        const char* Folder;
        const char* Name;
        bool Absolute;
    };
    // Rows are filled by position, so they must follow the order of the fields. In
    // "\\?\C:\long\a.png" the "?" is taken as the server and "C:" as the share, which makes the
    // root 7 long.
    const Case cases[] = {
        {"C:\\", "C:\\", "C:\\", "", true},
        {"C:\\images\\", "C:\\images", "C:\\images", "", true},
        {"C:\\images\\a.png", "C:\\images\\a.png", "C:\\images", "a.png", true},
        {"C:\\a.png", "C:\\a.png", "C:\\", "a.png", true},
        {"C:/images/a.png", "C:/images/a.png", "C:/images", "a.png", true},
        {"C:a.png", "C:a.png", "C:", "a.png", false},
        {"C:", "C:", "C:", "", false},
        {"Z:out\\a.png", "Z:out\\a.png", "Z:out", "a.png", false},
        {"\\a.png", "\\a.png", "\\", "a.png", false},
        {"\\\\server\\share\\", "\\\\server\\share\\", "\\\\server\\share\\", "", true},
        {"\\\\server\\share\\a.png", "\\\\server\\share\\a.png", "\\\\server\\share\\", "a.png", true},
        {"\\\\?\\C:\\long\\a.png", "\\\\?\\C:\\long\\a.png", "\\\\?\\C:\\long", "a.png", true},
        {"\\images\\", "\\images", "\\images", "", false},
        {"images\\a.png", "images\\a.png", "images", "a.png", false},
        {"images/", "images", "images", "", false},
        {"a.png", "a.png", "", "a.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutTrailingSeparators(c.Path), c.Trimmed) << c.Path;
        EXPECT_EQ(FolderPart(c.Path), c.Folder) << c.Path;
        EXPECT_EQ(NamePart(c.Path), c.Name) << c.Path;
        EXPECT_EQ(IsAbsolutePath(c.Path), c.Absolute) << c.Path;
    }
}

TEST(WindowsPaths, JoinAddsExactlyOneBackslash)
{
    EXPECT_EQ(JoinPath("C:\\", "a.png"), "C:\\a.png");
    EXPECT_EQ(JoinPath("C:\\images", "a.png"), "C:\\images\\a.png");
    // The forward slash already counts as the separator, so no backslash follows it.
    EXPECT_EQ(JoinPath("C:/images/", "a.png"), "C:/images/a.png");
    EXPECT_EQ(JoinPath("\\\\server\\share", "a.png"), "\\\\server\\share\\a.png");
}
#endif

} // namespace

/*
 * Runs SubfolderNames on real temporary folders holding folders, links, a file and a pipe, under
 * two locales whose orders differ.
 */
#include "core/Subfolders.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SubfoldersTest : public ::testing::Test {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    void Folder(const std::string& name) { ASSERT_EQ(mkdir((dir / name).c_str(), 0755), 0) << name; }
    void Link(const std::string& target, const std::string& name)
    {
        ASSERT_EQ(symlink(target.c_str(), (dir / name).c_str()), 0) << name;
    }

    TTempDir dir;
};

TEST_F(SubfoldersTest, FoldersAndLinksToFoldersInCollationOrderWithoutDotNames)
{
    PinLocale("en_US.UTF-8");
    for (const char* name : {"b", "A", "a", ".hidden"})
        Folder(name);
    // From here on, one entry of each other kind: only the link that leads to a folder may show up
    // in the result.
    WriteFile(dir / "file", "not a folder");
    Link("b", "c-link");
    Link("file", "d-link");
    // symlink does not need its target to exist, so this makes a link whose lookup fails.
    Link("gone", "e-dangling");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    // Byte order would put "A" before "a"; this locale puts the small letter first.
    EXPECT_EQ(SubfolderNames(dir.Path()), (std::vector<std::string>{"a", "A", "b", "c-link"}));
}

TEST_F(SubfoldersTest, CLocaleOrdersByBytes)
{
    PinLocale("C");
    for (const char* name : {"b", "B", "a"})
        Folder(name);
    // By bytes, B (0x42) comes before a (0x61) and b (0x62).
    EXPECT_EQ(SubfolderNames(dir.Path()), (std::vector<std::string>{"B", "a", "b"}));
}

TEST_F(SubfoldersTest, AFolderThatIsNotThereOrIsAFileHasNone)
{
    WriteFile(dir / "file", "x");
    EXPECT_TRUE(SubfolderNames(dir / "missing").empty());
    EXPECT_TRUE(SubfolderNames(dir / "file").empty());
    // The folder itself can be read but holds only a plain file.
    EXPECT_TRUE(SubfolderNames(dir.Path()).empty());
}

} // namespace

#include "Path.h"

#include <gtest/gtest.h>

namespace {

TEST(WithoutTrailingSeparators, Table)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/", "/home/me"}, {"/home/me///", "/home/me"}, {"/home/me", "/home/me"},
        {"/", "/"},                {"///", "/"},                {"images/", "images"},
        {"", ""},                  {"a//b/", "a//b"},
    };
    for (const auto& [path, trimmed] : cases)
        EXPECT_EQ(WithoutTrailingSeparators(path), trimmed) << path;
}

TEST(FolderPart, Table)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.lbm", ""}, {"/a.lbm", "/"}, {"src/a.lbm", "src"}, {"/home/me/a.lbm", "/home/me"},
        {"src/", "src"}, {"", ""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(FolderPart(path), folder) << path;
}

} // namespace

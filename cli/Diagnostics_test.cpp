// Warnings into a file or a pipe go out several to a write; read from one
// file that takes both streams, as a build log does, they still come in the
// order the run found them, each whole, before the summary that follows them.
#include "testsupport/ProgramRun.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef _WIN32
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
#endif

TEST(DiagnosticsTest, HeldWarningsKeepTheirPlaceInOneLog)
{
#ifdef _WIN32
    GTEST_SKIP() << "both streams into one file is the POSIX shell's 2>&1";
#else
    TTempDir work;
    MakeFolder(work / "images");
    // Enough warnings to fill more than one block.
    constexpr int Count = 600;
    for (int i = 0; i < Count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/images/f%04d.png", i);
        WriteFile(work.Path() + name, Pattern(40, i));
    }
    struct TCase {
        const char* Name;
        const char* Options;
        bool Manifest; // on standard output, the summary then on standard error
    };
    const std::vector<TCase> cases = {
        {"summary on standard output", "", false},
        {"manifest on standard output", "--manifest=- ", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string log = work / "log.txt";
        const std::string command = "cd '" + work.Path() + "' && rm -rf out && LC_ALL=C '" + PackProgram() +
                                    "' --yes --type png --order=bytes --out out " + c.Options + "images > '" +
                                    log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::vector<std::string> lines = Lines(ReadFile(log));
        std::size_t at = 0;
        for (int i = 0; i < Count; ++i, ++at) {
            char path[48];
            std::snprintf(path, sizeof path, "images/f%04d.png: does not start", i);
            ASSERT_LT(at, lines.size());
            ASSERT_TRUE(lines[at].starts_with("glimpak-pack: warning: ")) << lines[at];
            ASSERT_NE(lines[at].find(path), std::string::npos) << lines[at];
        }
        // Any warning of the whole pack, then the summary and the figures.
        while (at < lines.size() && lines[at].starts_with("glimpak-pack: warning: "))
            ++at;
        if (c.Manifest) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at], "{");
            while (at < lines.size() && lines[at] != "}")
                ++at;
            ++at;
        }
        ASSERT_LT(at, lines.size());
        EXPECT_TRUE(lines[at].starts_with("packed 600 files into ")) << lines[at];
        EXPECT_TRUE(lines.back().starts_with("on the phone: ")) << lines.back();
    }
#endif
}

} // namespace

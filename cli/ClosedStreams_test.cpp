// glimpak-pack started with standard input, output or error closed, as a
// careless script or daemon starts it: what it would print goes nowhere, and
// never into a file it writes.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ClosedStreamsTest, NothingMeantForTheTerminalGoesIntoAnOutput)
{
#ifdef _WIN32
    GTEST_SKIP() << "a closed standard handle takes no file's place on Windows";
#else
    TTempDir work;
    MakeFolder(work / "images");
    // The second name brings a warning: img bad-name is no Java identifier.
    const std::string first = Pattern(700, 1);
    const std::string second = Pattern(900, 2);
    WriteFile(work / "images/a1.lbm", first);
    WriteFile(work / "images/bad-name.lbm", second);
    struct TCase {
        const char* Name;
        std::vector<int> Closed;
    };
    const std::vector<TCase> cases = {
        {"all three", {0, 1, 2}},
        {"output and error", {1, 2}},
        {"error", {2}},
        {"input", {0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string out = work / "out";
        std::filesystem::remove_all(FsPath(out));
        const TProgramResult run = RunPackWithStreamsClosed(
            {"--yes", "--order=bytes", "--out", "out", "--manifest", "out/m.json", "images"}, work.Path(),
            c.Closed);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadFile(out + "/MixImage_1.dat"), first + second);
        EXPECT_EQ(ReadFile(out + "/MixImageText.txt").find("glimpak-pack"), std::string::npos);
        EXPECT_TRUE(ReadFile(out + "/m.json").starts_with("{"));
        EXPECT_EQ(ReadFile(out + "/m.json").find("glimpak-pack:"), std::string::npos);
        EXPECT_EQ(Listing(out).size(), 3u) << "nothing else in the folder";
        // The streams left open still carry what is meant for them.
        const bool errorOpen = c.Closed.back() != 2;
        EXPECT_EQ(run.Err.find("bad-name.lbm") != std::string::npos, errorOpen) << run.Err;
    }
#endif
}

} // namespace

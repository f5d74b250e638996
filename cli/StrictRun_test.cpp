// --strict judges what the run copies, not only what it saw before: an image
// changed between the checks and its copy still fails the run, which then
// leaves no loader source, manifest or depfile for a build to take as done.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

TEST(StrictRunTest, AnImageChangedAfterTheChecksIsJudgedBeforeTheRunSaysSuccess)
{
#ifdef _WIN32
    GTEST_SKIP() << "the run is held on a terminal question, which Windows has not here";
#else
    TTempDir work;
    const std::string src = work / "src";
    const std::string out = work / "out";
    struct TCase {
        const char* Name;
        std::function<void()> Change;
        std::string Warning;
    };
    const std::string image = JoinPath(src, "b.png");
    const std::vector<TCase> cases = {
        {"emptied", [&] { WriteFile(image, ""); }, image + ": is empty (0 bytes)"},
        {"a GIF now", [&] { WriteFile(image, "GIF89a\x01\0\x01\0"); }, image + ": is a GIF file, not a PNG"},
        {"grown past the chunk size", [&] { WriteFile(image, PngHead(1, 1) + std::string(2000, 'x')); },
         image + ": is 2033 bytes, more than the chunk size of 1024 bytes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(FsPath(work.Path()));
        MakeFolder(work.Path());
        MakeFolder(src);
        WriteFile(JoinPath(src, "a.png"), PngHead(2, 2));
        WriteFile(image, PngHead(1, 1));
        // An earlier output, so that the run asks, after its checks and
        // before it copies anything.
        MakeFolder(out);
        WriteFile(out + "/MixImage_1.dat", "old");
        const TProgramResult run = RunPackOnTerminal(
            {"--strict", "-t", "png", "-s", "1", "-o", "out", "--manifest", "m.json", "--depfile", "d.d",
             "src"},
            work.Path(),
            {{.Prompt = "(y/n) ", .Answer = "y", .Interrupt = false, .Signal = 0, .Meanwhile = c.Change}});
        EXPECT_EQ(run.Status, 4) << run.Out;
        EXPECT_NE(run.Out.find("glimpak-pack: warning: " + c.Warning), std::string::npos) << run.Out;
        EXPECT_NE(
            run.Out.find("glimpak-pack: a warning under --strict during the run: it stops and leaves no "
                         "MixImageText.txt"),
            std::string::npos)
            << run.Out;
        EXPECT_FALSE(Exists(out + "/MixImageText.txt"));
        EXPECT_FALSE(Exists(work / "m.json"));
        EXPECT_FALSE(Exists(work / "d.d"));
    }
#endif
}

} // namespace

// An image changed between the checks and its copy never makes a run that
// says success: a re-run, which compares every source with the old chunks
// before it asks, fails on a source changed since; a run without earlier
// output is judged by --strict on the bytes it copies. Either leaves no
// loader source, manifest or depfile for a build to take as done.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

TEST(StrictRunTest, AnImageChangedAfterTheChecksNeverEndsInSuccess)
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
    };
    const std::string image = JoinPath(src, "b.png");
    const std::vector<TCase> cases = {
        {"emptied", [&] { WriteFile(image, ""); }},
        {"a GIF now", [&] { WriteFile(image, "GIF89a\x01\0\x01\0"); }},
        {"grown past the chunk size", [&] { WriteFile(image, PngHead(1, 1) + std::string(2000, 'x')); }},
        {"other pixels of the same size", [&] { WriteFile(image, PngHead(1, 2)); }},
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
        EXPECT_EQ(run.Status, 1) << run.Out;
        EXPECT_NE(run.Out.find("glimpak-pack: File " + image + " changed while it was being packed"),
                  std::string::npos)
            << run.Out;
        EXPECT_FALSE(Exists(out + "/MixImageText.txt"));
        EXPECT_FALSE(Exists(work / "m.json"));
        EXPECT_FALSE(Exists(work / "d.d"));
    }
#endif
}

} // namespace

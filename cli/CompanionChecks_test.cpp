// The manifest and the depfile are checked as the chunks are, before the
// run: a name that cannot take them is refused before anything is written,
// whatever links and descriptors lead to it, and a reader that quits fails
// the run as a full disk does.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Runs glimpak-pack on five small images and compares its exit status, its two output streams and
// the files it leaves. Pack puts a test's options between the common ones and the input folder;
// tests that need other options start TRunningPack and wait for it. The program runs in the work
// folder, so relative names such as d.d and m.json mean the links and pipes that a test has made
// there. What the tests expect follows the paths through TCompanionFile: refusal, writing into an
// open stream, or replacing a file.
class CompanionChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "links, named pipes and descriptors by name are POSIX's";
#else
        PinLocale("ko_KR.UTF-8");
        MakeFolder(images);
        for (unsigned i = 1; i <= 5; ++i)
            WriteFile(images + "/image" + std::to_string(i) + ".lbm", Pattern(100, i));
        MakeFolder(out);
#endif
    }

    TProgramResult Pack(const std::vector<std::string>& options) const
    {
        std::vector<std::string> arguments = {"--yes", "--out", "out"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("images");
        return RunPack(arguments, work.Path());
    }

    // Declared before images and out, whose initialisers read it; members are built in the order
    // of their declaration.
    TTempDir work;
    const std::string images = work / "images";
    const std::string out = work / "out";
};

#ifndef _WIN32
TEST_F(CompanionChecksTest, ADepfileThatNoBuildToolCouldReadBackIsRefusedBeforeTheRun)
{
    // Must match NotReadBack in cli/CompanionFile.cpp character for character, since the whole of
    // standard error is compared.
    const std::string why = "make and ninja read it back from a file, not from a pipe or standard output";
    struct TCase {
        const char* Name;
        std::string Depfile;
        std::function<void()> Prepare;
    };
    // A link to standard output is refused with the same words whichever way it resolves: where
    // standard output is a pipe, the followed link is seen as one; where it is a file, the link is
    // read and its target recognised by name.
    const std::vector<TCase> cases = {
        {"standard output", "-", [] {}},
        {"standard output by name", "/dev/stdout", [] {}},
        {"a link to standard output", "d.d",
         [&] { ASSERT_EQ(symlink("/dev/stdout", (work / "d.d").c_str()), 0); }},
        // Nobody reads it: a run that opened it would wait for ever.
        {"a named pipe", "d.d", [&] { ASSERT_EQ(mkfifo((work / "d.d").c_str(), 0644), 0); }},
        {"a link to a named pipe", "d.d",
         [&] {
             ASSERT_EQ(mkfifo((work / "fifo").c_str(), 0644), 0);
             ASSERT_EQ(symlink("fifo", (work / "d.d").c_str()), 0);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share these names, and symlink and mkfifo fail on a name that is taken.
        // Removing a link leaves its target alone, and removing a missing name is no error.
        std::filesystem::remove(FsPath(work / "d.d"));
        std::filesystem::remove(FsPath(work / "fifo"));
        c.Prepare();
        TRunningPack running({"--yes", "--out", "out", "--depfile", c.Depfile, "images"}, work.Path());
        const TProgramResult run = running.Wait();
        EXPECT_EQ(run.Status, 1);
        // The message names the path as it was given, so a link d.d is reported as d.d and not as
        // its target.
        EXPECT_EQ(run.Err, "glimpak-pack: Cannot write file " + c.Depfile + ": " + why + "\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(Listing(out).empty()) << "refused before the run";
    }
}

TEST_F(CompanionChecksTest, ALinkToADescriptorIsTakenForWhatTheDescriptorIs)
{
    {
        SCOPED_TRACE("a link to /dev/stdout, standard output a file");
        ASSERT_EQ(symlink("/dev/stdout", (work / "m.json").c_str()), 0);
        // With --quiet the manifest comes first on standard output, which the check for the
        // opening brace needs.
        const TProgramResult run = Pack({"--quiet", "--manifest", "m.json"});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_TRUE(run.Out.starts_with("{")) << run.Out;
        // The link is still there: the manifest was written through it and did not replace it.
        EXPECT_EQ(std::filesystem::read_symlink(FsPath(work / "m.json")), "/dev/stdout");
    }
    {
        SCOPED_TRACE("a link to /proc/self/fd/N, N a pipe's end");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Only the write end passes to the program, under the same number, which the link's name
        // relies on.
        ASSERT_EQ(fcntl(ends[0], F_SETFD, FD_CLOEXEC), 0);
        std::filesystem::remove(FsPath(work / "m.json"));
        ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), (work / "m.json").c_str()),
                  0);
        const TProgramResult run = Pack({"--manifest", "m.json", "--depfile", "d.d"});
        // With the last write end closed, the read below gets end of file instead of waiting when
        // nothing was written.
        close(ends[1]);
        std::string json(65536, '\0');
        // One read is enough because the run is over and all its bytes are in the pipe. A failed
        // read gives -1, which becomes an empty string and fails the check below.
        json.resize(static_cast<std::size_t>(std::max<ssize_t>(read(ends[0], json.data(), json.size()), 0)));
        close(ends[0]);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_TRUE(json.starts_with("{") && json.ends_with("}\n")) << json;
        EXPECT_TRUE(Exists(out + "/MixImageText.txt"));
        EXPECT_TRUE(Exists(work / "d.d"));
    }
}

TEST_F(CompanionChecksTest, AManifestReaderThatQuitsFailsTheRunAsAFailedWriteDoes)
{
    struct TCase {
        const char* Name;
        bool Depfile;
    };
    for (const TCase& c : {TCase{"with a depfile: the loader text goes, no depfile comes", true},
                           TCase{"without: the run's output stays", false}}) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(FsPath(out));
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // With no read end left anywhere, the program's first write into the pipe fails with
        // EPIPE.
        close(ends[0]);
        const std::string manifest = "/dev/fd/" + std::to_string(ends[1]);
        std::vector<std::string> options = {"--manifest", manifest};
        if (c.Depfile)
            options.insert(options.end(), {"--depfile", "d.d"});
        const TProgramResult run = Pack(options);
        close(ends[1]);
        EXPECT_EQ(run.Status, 1) << "not killed by SIGPIPE";
        EXPECT_EQ(run.Err,
                  "glimpak-pack: Cannot write file " + manifest + ": " + std::strerror(EPIPE) + "\n");
        EXPECT_EQ(run.Out, "") << "a failed run is never reported as packed";
        EXPECT_TRUE(Exists(out + "/MixImage_1.dat"));
        // The chunk stays in both cases, but the loader text stays only when no depfile was asked
        // for.
        EXPECT_EQ(Exists(out + "/MixImageText.txt"), !c.Depfile);
        EXPECT_FALSE(Exists(work / "d.d"));
    }
}

TEST_F(CompanionChecksTest, TheLoaderSourceIsAlwaysAFileOfItsOwn)
{
    // A build tool compiles it: a link or a pipe in its place is replaced by
    // the file, never written through.
    struct TCase {
        const char* Name;
        std::function<void(const std::string&)> Prepare;
    };
    const std::vector<TCase> cases = {
        {"a link to standard output",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/stdout", path.c_str()), 0); }},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before leaves a regular Sprites.java, on which symlink or mkfifo would fail.
        std::filesystem::remove_all(FsPath(out));
        MakeFolder(out);
        c.Prepare(out + "/Sprites.java");
        // Opening a named pipe for writing waits for a reader, and there is none here, so the run
        // ends only if the pipe is replaced.
        TRunningPack running({"--yes", "--quiet", "--out", "out", "--java-class=Sprites", "images"},
                             work.Path());
        const TProgramResult run = running.Wait();
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the entry begins with "file:".
        EXPECT_EQ(Listing(out).at("Sprites.java").rfind("file:", 0), 0u);
        EXPECT_NE(ReadFile(out + "/Sprites.java").find("public final class Sprites"), std::string::npos);
    }
}
#endif

} // namespace

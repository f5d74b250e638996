// glimpak-pack meeting permission faults as an ordinary user meets them.
// Root ignores permission bits, so these run as an unprivileged user (see
// core/RunUnprivileged.sh) and refuse to pass as root rather than pass
// without testing anything.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Gives each test three readable sources in src and an empty folder out, and checks afterwards
// that the sources are as they were. A test that takes permissions away puts them back before it
// looks at the results, since listing and reading need them too.
class PackPermissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "the faults are POSIX modes: Windows files have none, and Wine maps them to the Unix "
                        "user's, which root passes";
#else
        ASSERT_NE(geteuid(), 0u) << "permission cases must run as an ordinary user";
        // The program runs in Korean; its system error texts must read alike here.
        PinLocale("ko_KR.UTF-8");
        std::filesystem::create_directory(src);
        WriteFile(src + "/a.lbm", Pattern(600, 1));
        WriteFile(src + "/b.lbm", Pattern(700, 2));
        WriteFile(src + "/c.lbm", Pattern(300, 3));
        Chmod(src + "/b.lbm", 0644); // the mode it gets back after each case
        AgeAll(src);
        // Taken last, once contents, modes and ages are settled, because TearDown compares the
        // folder with this listing.
        sources = StampedListing(src);
        FreshOutput();
#endif
    }

    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, when src was never created and there is
        // nothing to compare.
        if (!IsSkipped()) {
            EXPECT_EQ(StampedListing(src), sources) << "a source was touched";
        }
    }

    // Empties out between the cases of a test as well as before each test. The mode is restored
    // first, because a folder left at 0555 could not be emptied. The result of chmod is ignored:
    // on the first call the folder does not exist yet.
    void FreshOutput() const
    {
        chmod(out.c_str(), 0755);
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
    }

    // A failed assertion here leaves only this function; the test that called it is marked as
    // failed but goes on.
    static void Chmod(const std::string& path, mode_t mode)
    {
        ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
    }

    // Must stay ahead of src and out, whose initialisers use it: members are initialised in the
    // order they are declared.
    TTempDir work;
    const std::string src = work / "src";
    const std::string out = work / "out";
    TListing sources;
};

TEST_F(PackPermissionTest, UnreadableSourceFailsTheRunWithItsName)
{
    // The same three files, once found through their folder and once named one by one; both ways
    // must fail alike.
    const std::vector<std::vector<std::string>> forms = {{"src"}, {"src/a.lbm", "src/b.lbm", "src/c.lbm"}};
    for (const std::vector<std::string>& form : forms) {
        SCOPED_TRACE(form.back());
        FreshOutput();
        Chmod(src + "/b.lbm", 0);
        // With chunks of one kilobyte, a.lbm (600 bytes) and b.lbm (700 bytes) do not fit
        // together. Chunk 1 therefore holds a.lbm alone when the run fails at b.lbm.
        std::vector<std::string> arguments = {"--size", "1", "--out", "out"};
        arguments.insert(arguments.end(), form.begin(), form.end());
        const TProgramResult run = RunPack(arguments, work.Path());
        // Put back before the checks, for the next form and for TearDown's look at the sources.
        Chmod(src + "/b.lbm", 0644);

        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err,
                  "glimpak-pack: Cannot open file " + src + "/b.lbm: " + std::strerror(EACCES) + "\n");
        EXPECT_EQ(run.Out, "") << "a failed run is never reported as packed";
        // What went before stays; the loader text was never written.
        EXPECT_EQ(Listing(out), (TListing{{"MixImage_1.dat", "file:" + Pattern(600, 1)}}));
    }
}

// Unlike the test above, the output folder already holds files the run would replace. The
// unreadable source is the last in name order, so a program that opened sources only as it reached
// them would have overwritten chunk 1 by then.
TEST_F(PackPermissionTest, UnreadableSourceFailsAReRunWhileTheOldOutputStillStands)
{
    WriteFile(out + "/MixImage_1.dat", "old chunk");
    WriteFile(out + "/MixImage_2.dat", "old chunk 2");
    WriteFile(out + "/MixImageText.txt", "old text");
    AgeAll(out);
    const TListing before = StampedListing(out);
    Chmod(src + "/c.lbm", 0);
    const TProgramResult run = RunPack({"--yes", "--size", "1", "--out", "out", "src"}, work.Path());
    Chmod(src + "/c.lbm", 0644);

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "glimpak-pack: Cannot open file " + src + "/c.lbm: " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(StampedListing(out), before) << "nothing is replaced before every source is known to open";
}

// The readable src comes first on the command line, so an empty output folder shows that every
// SOURCE is looked at before packing starts. The folder is named in the message as it was given,
// not by its full path.
TEST_F(PackPermissionTest, FolderThatCannotBeReadStopsTheRunBeforeAnythingIsWritten)
{
    const std::string locked = work / "locked";
    std::filesystem::create_directory(locked);
    WriteFile(locked + "/x.lbm", "locked away");
    // Neither listed nor entered; entered but not listed; listed but not entered.
    for (const mode_t mode : {0000, 0300, 0400}) {
        // The trace shows the mode in decimal: 0300 appears as 192 and 0400 as 256.
        SCOPED_TRACE(mode);
        Chmod(locked, mode);
        const TProgramResult run = RunPack({"--yes", "--out", "out", "src", "locked"}, work.Path());
        Chmod(locked, 0755);

        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err,
                  "glimpak-pack: cannot open folder 'locked': " + std::string(std::strerror(EACCES)) + "\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(Listing(out).empty()) << "packed without the folder's files";
    }
    EXPECT_EQ(Listing(locked), (TListing{{"x.lbm", "file:locked away"}}));
}

TEST_F(PackPermissionTest, OutputThatMayNotBeWrittenStopsTheRunWithTheFileNamed)
{
    const std::string chunk = out + "/MixImage_1.dat";
    const std::string text = out + "/MixImageText.txt";
    // One way to block the output: Prepare sets it up in a fresh folder, Message is the expected
    // error without the program's name, and After is all that out may hold once the run has
    // failed.
    struct TCase {
        std::string Name;
        bool Yes;
        std::function<void()> Prepare;
        std::string Message;
        TListing After;
    };
    const std::vector<TCase> cases = {
        {"output folder not writable",
         false,
         [&] { Chmod(out, 0555); },
         "Cannot create file " + chunk + ": " + std::strerror(EACCES),
         {}},
        // Not taken for an existing file, so not asked about: without --yes
        // and a terminal a question would have been refused.
        {"chunk 1 read-only",
         false,
         [&] {
             // Written first, since the mode set next would refuse the writing.
             WriteFile(chunk, "old chunk");
             Chmod(chunk, 0444);
         },
         "Cannot create file " + chunk + ": " + std::strerror(EACCES),
         {{"MixImage_1.dat", "file:old chunk"}}},
        {"text read-only",
         false,
         [&] {
             // After lists no MixImage_1.dat, so the text must be found unwritable before the
             // first chunk is created.
             WriteFile(text, "old text");
             Chmod(text, 0444);
         },
         "Cannot create file " + text + ": " + std::strerror(EACCES),
         {{"MixImageText.txt", "file:old text"}}},
#ifndef _WIN32
        // The folder keeps the link, which cannot be deleted there; nothing is
        // written through it, and the chunk is not touched either.
        {"a link where the text goes, in a folder that keeps it",
         true,
         [&] {
             // The chunk and the link have to be made while the folder can still be written. The
             // old chunk is an ordinary writable file that the run would ask about, hence --yes
             // for this case.
             WriteFile(chunk, "old chunk");
             // Writing to /dev/full fails for lack of space, so a program that followed the link
             // would report another error than the expected EEXIST.
             ASSERT_EQ(symlink("/dev/full", text.c_str()), 0);
             Chmod(out, 0555);
         },
         "Cannot create file " + text + ": " + std::strerror(EEXIST),
         {{"MixImage_1.dat", "file:old chunk"}, {"MixImageText.txt", "link:/dev/full"}}},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Has to come before Prepare, which counts on an empty, writable folder whatever mode the
        // case before left.
        FreshOutput();
        c.Prepare();
        std::vector<std::string> arguments = {"--out", "out", "src"};
        if (c.Yes)
            arguments.insert(arguments.begin(), "--yes");
        const TProgramResult run = RunPack(arguments, work.Path());

        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "glimpak-pack: " + c.Message + "\n");
        EXPECT_EQ(run.Out, "") << "a failed run is never reported as packed";
        EXPECT_EQ(Listing(out), c.After);
    }
}

// Covers the manifest and the depfile, each under a new name and under that of an existing file.
// For old.d only the folder's mode is changed, so it is the folder that leads to the refusal.
TEST_F(PackPermissionTest, ACompanionInAFolderThatMayNotBeWrittenIsRefusedBeforeTheRun)
{
    const std::string folder = work / "read-only";
    MakeFolder(folder);
    WriteFile(folder + "/old.d", "old depfile");
    Chmod(folder, 0555);
    for (const std::string option : {"--manifest", "--depfile"})
        for (const std::string name : {"new.json", "old.d"}) {
            SCOPED_TRACE(option + " " + name);
            FreshOutput();
            const std::string path = "read-only/" + name;
            const TProgramResult run = RunPack({"--yes", "--out", "out", option, path, "src"}, work.Path());
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err,
                      "glimpak-pack: Cannot write file " + path + ": " + std::strerror(EACCES) + "\n");
            EXPECT_TRUE(Listing(out).empty()) << "refused before the run";
            EXPECT_EQ(Listing(folder), (TListing{{"old.d", "file:old depfile"}}));
        }
    // Files cannot be deleted from a folder without write permission, so it is given back at the
    // end.
    Chmod(folder, 0755);
}

TEST_F(PackPermissionTest, AFolderThatMayBeWrittenButNotListedIsStillLocked)
{
    // Leaves output behind, so that the run on the terminal has something to ask about. The
    // sources come to 1600 bytes, which fit into one chunk of the default 50 kilobytes.
    const TProgramResult earlier = RunPack({"--yes", "--out", "out", "src"}, work.Path());
    ASSERT_EQ(earlier.Status, 0) << earlier.Err;
    const std::string chunk = ReadFile(out + "/MixImage_1.dat");
    // Write and enter, but not read: files can be created and opened by name, yet the folder
    // cannot be listed.
    Chmod(out, 0333);
    // The first run holds the folder while it asks about the old output.
    TProgramResult second;
    // Called while the first run waits at its first question. With --yes this run has no question
    // of its own to stop at, so the lock is what it fails on.
    const auto runMeanwhile = [&] { second = RunPack({"--yes", "--out", "out", "src"}, work.Path()); };
    const TProgramResult first = RunPackOnTerminal(
        {"--out", "out", "src"}, work.Path(),
        {{.Prompt = "(y/n) ", .Answer = "y", .Interrupt = false, .Signal = 0, .Meanwhile = runMeanwhile},
         {"(y/n) ", "y"}});
    EXPECT_EQ(second.Status, 1);
    EXPECT_EQ(second.Err, "glimpak-pack: Another run is already writing into " + out + "\n");
    EXPECT_EQ(first.Status, 0) << first.Out;
    // The test itself could not list the folder at 0333.
    Chmod(out, 0755);
    const TListing after = Listing(out);
    // The two are MixImage_1.dat and MixImageText.txt.
    EXPECT_EQ(after.size(), 2u) << "the lock file goes with the run";
    EXPECT_EQ(ReadFile(out + "/MixImage_1.dat"), chunk);
}

} // namespace

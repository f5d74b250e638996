// glimpak-pack against hostile folders: every file a run writes or removes
// is the one it means, however the names around it change during the run.
// Races are made real: a run held on a terminal question or on a pipe that
// is not read yet, with the folder locked meanwhile.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

// Start of the name of the folder, inside the output folder, where a run keeps the old files it is
// replacing. A name with this prefix after a run means that something was left behind.
constexpr const char* Aside = ".glimpak-old-";

std::vector<std::string> AsideNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : Listing(folder))
        if (name.starts_with(Aside))
            names.push_back(name);
    return names;
}

// Reads the directory's entries without opening the files, so it can be used where a named pipe or
// a dangling link lies in the folder. The set makes two results comparable whatever order the file
// system returns.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder)))
        names.insert(Utf8(entry.path().filename()));
    return names;
}

#ifndef _WIN32
// The read end of a pipe under a name, opened before any writer comes, with
// room for only one page so that a writer of more waits on the reader.
class TNamedPipe {
public:
    // O_NONBLOCK lets the read end open before there is a writer, and O_CLOEXEC keeps it out of
    // the programs the test starts. The checks are EXPECT because a constructor cannot use gtest's
    // ASSERT macros.
    explicit TNamedPipe(const std::string& path)
    {
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
        FFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(FFd, 0);
        // The call returns the capacity really set, which the kernel rounds up to whole pages, so
        // the check holds where a page is 4096 bytes.
        EXPECT_EQ(fcntl(FFd, F_SETPIPE_SZ, 4096), 4096);
    }
    ~TNamedPipe() { close(FFd); }

    // Waits until a writer has put something in.
    void WaitForData() const
    {
        // Waits up to 30 seconds without taking anything out, so the writer stays held once the
        // pipe is full. A failed ASSERT leaves this method but not the test that called it.
        pollfd watch{FFd, POLLIN, 0};
        ASSERT_EQ(poll(&watch, 1, 30000), 1) << "nothing was written into the pipe";
    }

    // Everything, until the writer closes its end.
    std::string ReadAll() const
    {
        std::string bytes;
        for (;;) {
            // The wait has to come before the read: on a pipe that no writer has opened yet, a
            // read returns 0 at once, which would pass for the end of the data.
            pollfd watch{FFd, POLLIN, 0};
            // The limit holds for one wait, not for the whole text. The marker goes behind what
            // did arrive, so a check on the end of the text fails and the message shows how far
            // the writer came.
            if (poll(&watch, 1, 30000) != 1)
                return bytes + "<timed out>";
            char buffer[4096];
            const ssize_t got = read(FFd, buffer, sizeof buffer);
            // Zero means that the writer's end is closed and the pipe is drained. A negative
            // result matches neither test and goes round to the next poll.
            if (got == 0)
                return bytes;
            if (got > 0)
                bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    int FFd = -1;
};
#endif

// Gives a test 40 source images of 600 bytes, 24,000 in all, and an empty output folder, both
// inside one temporary folder that the runs start in. That is why the command lines can say
// "images" and "out" while many messages are expected with the full path. The sources are recorded
// at the start and compared at the end, so a run that writes to an image fails the test whatever
// else it checks.
class RunSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PinLocale("ko_KR.UTF-8");
        std::filesystem::create_directory(FsPath(images));
        std::filesystem::create_directory(FsPath(out));
        // Long names, so that the manifest is longer than a pipe's page.
        for (int i = 1; i <= 40; ++i)
            WriteFile(JoinPath(images, ImageName(i)), Pattern(600, static_cast<unsigned>(i)));
        // Ageing comes before the listing because it changes the times that the listing records.
        // With old times in place, a later write to an image shows even if it puts back the same
        // bytes.
        AgeAll(images);
        sources = StampedListing(images);
    }

    // Runs after a test that was skipped or left early as well. A test that changes the images
    // itself has to take a new listing into sources, or this check reports its own change.
    void TearDown() override { EXPECT_EQ(StampedListing(images), sources) << "a source was touched"; }

    // The number is not padded, so in plain name order image 10 comes before image 2.
    static std::string ImageName(int i)
    {
        return "an_image_with_a_rather_long_name_" + std::to_string(i) + ".lbm";
    }

    // An earlier run's output: one chunk per image (600 bytes each, 1 KB
    // chunks), made in an empty output folder whatever was there before.
    void EarlierOutput() const
    {
        // Starting from an empty folder makes the count below exact. Two images would need 1200
        // bytes and do not fit a 1 KB chunk, so 40 images give 40 chunks, and the loader text is
        // the 41st file.
        std::filesystem::remove_all(FsPath(out));
        std::filesystem::create_directory(FsPath(out));
        const TProgramResult run = RunPack({"--yes", "--size", "1", "--out", "out", "images"}, work.Path());
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_EQ(Listing(out).size(), 41u);
    }

    // A whole line of the program's standard error. Tests compare it with all of run.Err, so an
    // extra warning fails them too; where several lines are expected, several results are joined
    // in order.
    std::string Message(const std::string& text) const { return "glimpak-pack: " + text + "\n"; }

    // Has to stay the first member: images and out are built from it, and members are initialized
    // in the order of their declaration.
    TTempDir work;
    const std::string images = work / "images";
    const std::string out = work / "out";
    // The images' names and stamps as TearDown expects to find them.
    TListing sources;
};

// Holds a first run in the middle of its manifest and looks at the folder meanwhile: the pruning
// must be over, and a second run must be turned away. Once the first has ended, the same second
// run must succeed and keep all its chunks.
TEST_F(RunSafetyTest, PruneAndManifestAreDoneWhileTheFolderIsHeld)
{
#ifdef _WIN32
    GTEST_SKIP() << "the run is held on a named pipe in the folder, and Windows keeps its pipes apart from "
                    "the file system";
#else
    EarlierOutput();
    // Made before the run starts, so that the run finds a reader when it opens the pipe for
    // writing.
    const TNamedPipe manifest(work / "manifest.pipe");
    // One chunk, its stale followers pruned, then the manifest waits on the pipe.
    TRunningPack first(
        {"--yes", "--prune", "--size", "100", "--out", "out", "--manifest", "manifest.pipe", "images"},
        work.Path());
    // From here on the run has begun its manifest and cannot finish it, since the text is longer
    // than the pipe holds. It stays that way until ReadAll, so the checks in between do not depend
    // on timing.
    manifest.WaitForData();
    EXPECT_EQ(Listing(out).count("MixImage_2.dat"), 0u) << "pruned before the manifest";

    const TProgramResult second = RunPack({"--yes", "--size", "1", "--out", "out", "images"}, work.Path());
    EXPECT_EQ(second.Status, 1);
    EXPECT_EQ(second.Err, Message("Another run is already writing into " + out));

    const std::string json = manifest.ReadAll();
    // Had the manifest fitted into 4096 bytes, the first run could have ended before the second
    // began, and the refusal above would not be a sure result.
    EXPECT_GT(json.size(), 4096u) << "the manifest never had to wait";
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    // The pipe has to be read before this wait. The other way round, the run would wait for a
    // reader and the test for the run.
    const TProgramResult firstDone = first.Wait();
    EXPECT_EQ(firstDone.Status, 0) << firstDone.Err;

    // The second run, once the first is gone: nothing of it is pruned after.
    const TProgramResult again = RunPack({"--yes", "--size", "1", "--out", "out", "images"}, work.Path());
    // The first run left one chunk and the text. This one makes 40 chunks again, and all 41 files
    // must still be there when it is done.
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(Listing(out).size(), 41u);
    EXPECT_TRUE(AsideNames(out).empty());
#endif
}

// Swaps the output folder for a link to another folder while the run waits at its first question.
// The run must go on working in the folder it started with, under its new name, and leave the one
// that the path now leads to untouched.
TEST_F(RunSafetyTest, PruneRemovesFromTheFolderTheRunWroteIntoNotFromTheFolderNowUnderItsName)
{
#ifdef _WIN32
    GTEST_SKIP() << "the run is held on a question on a POSIX pseudo-terminal, and the folder swapped for a "
                    "symbolic link, which Wine does not make";
#else
    EarlierOutput();
    const std::string victim = work / "victim";
    std::filesystem::create_directory(FsPath(victim));
    // These are names that the pruning looks for: a run that fits into one chunk treats chunks 2
    // and 3 as stale. If it looked them up again through the path, it would delete these two.
    for (const char* name : {"MixImage_2.dat", "MixImage_3.dat"})
        WriteFile(JoinPath(victim, name), "the victim's own " + std::string(name));
    AgeAll(victim);
    const TListing victimBefore = StampedListing(victim);

    // The old folder is renamed, not deleted, so that the test can look into it afterwards, and
    // its name becomes free for the link.
    const auto swapFolders = [&] {
        std::filesystem::rename(out, work / "out.moved");
        std::filesystem::create_directory_symlink(victim, out);
    };
    const TProgramResult run = RunPackOnTerminal(
        {"--prune", "--size", "100", "--out", "out", "images"}, work.Path(),
        {{.Prompt = "(y/n) ", .Answer = "y", .Interrupt = false, .Signal = 0, .Meanwhile = swapFolders},
         {"(y/n) ", "y"}});
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(StampedListing(victim), victimBefore);
    // At --size 100 the 24,000 bytes go into one chunk, so of the 41 files chunk 1 and the text
    // remain. Each count is 0 or 1, so a sum of 2 means that both are there.
    const TListing moved = Listing(work / "out.moved");
    EXPECT_EQ(moved.size(), 2u) << "the stale chunks are pruned where the run wrote";
    EXPECT_EQ(moved.count("MixImage_1.dat") + moved.count("MixImageText.txt"), 2u);
#endif
}

// Goes through the ways in which a manifest or depfile path can lead to a chunk, the loader text,
// its temporary file, a source or the other companion. In each case the run must fail with one
// exact message before it changes any file.
TEST_F(RunSafetyTest, ACompanionThatWouldDestroyAnOutputOrASourceIsRefusedBeforeAnything)
{
    EarlierOutput();
#ifndef _WIN32 // Wine makes no symbolic links
    // A link's relative target is resolved from the folder the link is in, here the work folder,
    // so this is a second name for chunk 1.
    ASSERT_EQ(symlink("out/MixImage_1.dat", (work / "chunk-link.json").c_str()), 0);
#endif
    // A hard link shares nothing with the source's path. Only the identity of the file itself can
    // show that writing to this name would destroy an image.
    std::filesystem::create_hard_link(FsPath(JoinPath(images, ImageName(2))),
                                      FsPath(work / "source-link.json"));
    AgeAll(out);
    const TListing outBefore = StampedListing(out);
    // Taken after the links are made, so that they belong to the expected state. A companion such
    // as both.json, if it were written after all, would show up as an extra name.
    const TListing workBefore = Listing(work.Path());
    // As the command line spells it, and as the program names the source it found.
    const std::string given2 = "images/" + ImageName(2);
    const std::string source2 = JoinPath("images", ImageName(2));
    struct TCase {
        std::vector<std::string> Options;
        std::string Message;
    };
    // The messages quote the companion as it was typed and the output by its full path. In the
    // last row the two options spell one file differently, and the message carries the depfile's
    // spelling, "./both.json".
    const std::vector<TCase> cases = {
        {{"--manifest", "out/MixImage_1.dat"},
         "Cannot write the manifest out/MixImage_1.dat: it is the same file as the output " +
             JoinPath(out, "MixImage_1.dat")},
        {{"--depfile", "out/MixImageText.txt"},
         "Cannot write the depfile out/MixImageText.txt: it is the same file as the output " +
             JoinPath(out, "MixImageText.txt")},
        // Not there yet, but a chunk the run may write.
        {{"--manifest", "out/MixImage_77.dat"},
         "Cannot write the manifest out/MixImage_77.dat: it is the same file as the output " +
             JoinPath(out, "MixImage_77.dat")},
        {{"--manifest", "out/.MixImageText.txt.part"},
         "Cannot write the manifest out/.MixImageText.txt.part: it is the same file as the output " +
             JoinPath(out, ".MixImageText.txt.part")},
#ifndef _WIN32
        {{"--manifest", "chunk-link.json"},
         "Cannot write the manifest chunk-link.json: it is the same file as the output " +
             JoinPath(out, "MixImage_1.dat")},
#endif
        {{"--manifest", given2},
         "Cannot write the manifest " + given2 + ": it is the same file as the source " + source2},
        {{"--depfile", "source-link.json"},
         "Cannot write the depfile source-link.json: it is the same file as the source " + source2},
        {{"--manifest", "both.json", "--depfile", "both.json"},
         "'--manifest' and '--depfile' name the same file both.json"},
        {{"--manifest", "both.json", "--depfile", "./both.json"},
         "'--manifest' and '--depfile' name the same file ./both.json"},
    };
    // The same two listings serve for all the cases, because a refused run must leave the folders
    // as they were for the next one.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Options[1]);
        std::vector<std::string> arguments{"--yes", "--size", "1", "--out", "out"};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        arguments.push_back("images");
        const TProgramResult run = RunPack(arguments, work.Path());
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, Message(c.Message));
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(StampedListing(out), outBefore);
        EXPECT_EQ(Listing(work.Path()), workBefore);
    }
}

// Sends the manifest or depfile to targets that are not plain files and checks that the target is
// still what it was and that the data arrived. Folders and block devices must be refused before
// the run writes anything. The sections that need root come last, behind a skip.
TEST_F(RunSafetyTest, PipesDevicesAndLinksAreWrittenThroughNeverReplaced)
{
    const std::vector<std::string> pack = {"--yes", "--size", "100", "--out", "out"};
    const auto run = [&](const std::vector<std::string>& options) {
        std::vector<std::string> arguments = pack;
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("images");
        return RunPack(arguments, work.Path());
    };
#ifndef _WIN32 // named pipes, descriptors by name, links and devices are POSIX's here
    // lstat does not follow links, so this tells what stands under the name itself. A pipe or
    // device that had been replaced by renaming a file over it would show as a regular file.
    const auto kindOf = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & S_IFMT;
    };

    {
        SCOPED_TRACE("a named pipe");
        const TNamedPipe pipe(work / "m.pipe");
        std::string json;
        // RunPack returns when the program has ended, and the program cannot end while the full
        // pipe has no reader, so the reading needs a thread of its own. The join comes before json
        // is looked at, because until then the thread may still be writing to it.
        std::thread reader([&] { json = pipe.ReadAll(); });
        const TProgramResult packed = run({"--manifest", "m.pipe"});
        reader.join();
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        EXPECT_TRUE(json.starts_with("{")) << json;
        EXPECT_EQ(kindOf(work / "m.pipe"), static_cast<mode_t>(S_IFIFO));
    }
    {
        SCOPED_TRACE("an open file's name, as a shell's >(...) gives it");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // The program has to inherit the write end under the same number, since its path names
        // that number. The read end is closed in the program, so that this process alone is the
        // reader.
        ASSERT_EQ(fcntl(ends[0], F_SETFD, FD_CLOEXEC), 0);
        const TProgramResult packed = run({"--manifest", "/dev/fd/" + std::to_string(ends[1])});
        // With this copy of the write end closed, no writer is left, and the read below ends at
        // once even if the program wrote nothing.
        close(ends[1]);
        std::string json(65536, '\0');
        // One read after the program has ended is enough only because the whole manifest fitted
        // into the pipe. A failed read gives -1, which becomes an empty string and fails the check
        // on the first character.
        json.resize(static_cast<std::size_t>(std::max<ssize_t>(read(ends[0], json.data(), json.size()), 0)));
        close(ends[0]);
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        EXPECT_TRUE(json.starts_with("{")) << json;
    }
#endif
    {
        SCOPED_TRACE("standard output");
        // When the manifest takes standard output, the report has to move to standard error, or a
        // reader of the JSON would find it in the data.
        const TProgramResult packed = run({"--manifest=-"});
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        EXPECT_TRUE(packed.Out.starts_with("{")) << packed.Out;
        EXPECT_EQ(packed.Out.find("packed "), std::string::npos) << "the report is not in the manifest";
        EXPECT_TRUE(packed.Err.starts_with("packed 40 files into 1 chunk, 24000 bytes, in " + out + "\n"))
            << packed.Err;
    }
#ifndef _WIN32
    {
        SCOPED_TRACE("links, to a file and to none yet");
        std::filesystem::create_directory(FsPath(work / "real"));
        WriteFile(work / "real/old.json", "old");
        // One link leads to an existing file and one to a name that is still free. Both files must
        // be written in the folder real, while the links keep their targets.
        ASSERT_EQ(symlink("real/old.json", (work / "to-old.json").c_str()), 0);
        ASSERT_EQ(symlink("real/new.d", (work / "to-new.d").c_str()), 0);
        const TProgramResult packed = run({"--manifest", "to-old.json", "--depfile", "to-new.d"});
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        const TListing real = Listing(work / "real");
        EXPECT_EQ(real.size(), 2u) << "no temporary left";
        EXPECT_TRUE(ReadFile(work / "real/old.json").starts_with("{"));
        // A colon and a space stand between the target and its prerequisites in a make rule, so
        // finding them shows that the dependency rule went through the dangling link.
        EXPECT_NE(ReadFile(work / "real/new.d").find(": "), std::string::npos);
        EXPECT_EQ(std::filesystem::read_symlink(work / "to-old.json"), "real/old.json");
        EXPECT_EQ(std::filesystem::read_symlink(work / "to-new.d"), "real/new.d");
    }
#endif
    {
        SCOPED_TRACE("the longest valid name");
        // 255 bytes is the usual limit for one name. A temporary name made by adding anything to
        // this one would be too long to create, so this catches a temporary that is derived from
        // the full name.
        const std::string longest(255, 'm');
        const TProgramResult packed = run({"--manifest", longest});
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        EXPECT_TRUE(ReadFile(work / longest).starts_with("{"));
    }
    {
        SCOPED_TRACE("a folder");
        std::filesystem::create_directory(FsPath(work / "a-folder"));
        // The output of the earlier sections has to go first, so that an empty folder afterwards
        // proves that the refused run wrote nothing.
        std::filesystem::remove_all(FsPath(out));
        std::filesystem::create_directory(FsPath(out));
        const TProgramResult refused = run({"--depfile", "a-folder"});
        EXPECT_EQ(refused.Status, 1);
        EXPECT_EQ(refused.Err, Message("Cannot write file a-folder: " + std::string(std::strerror(EISDIR))));
        EXPECT_TRUE(Listing(out).empty()) << "refused before the run";
    }
#ifndef _WIN32
    // The skip leaves the whole test, so a section that does not need root belongs above this
    // line.
    if (geteuid() != 0)
        GTEST_SKIP() << "device nodes need root";
    {
        SCOPED_TRACE("a character device: a copy of /dev/null");
        ASSERT_EQ(mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const TProgramResult packed = run({"--manifest", "null", "--depfile", "/dev/null"});
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        // Root could rename a file over a device, so the kind is checked again for the copy and
        // for the system's own /dev/null.
        EXPECT_EQ(kindOf(work / "null"), static_cast<mode_t>(S_IFCHR));
        EXPECT_EQ(kindOf("/dev/null"), static_cast<mode_t>(S_IFCHR));
    }
    {
        SCOPED_TRACE("a block device is refused");
        ASSERT_EQ(mknod((work / "disk").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
        std::filesystem::remove_all(FsPath(out));
        std::filesystem::create_directory(FsPath(out));
        const TProgramResult refused = run({"--manifest", "disk"});
        EXPECT_EQ(refused.Status, 1);
        // The reason here is the program's own wording, not a text from strerror as in the
        // folder's case.
        EXPECT_EQ(refused.Err, Message("Cannot write file disk: Not a regular file"));
        EXPECT_EQ(kindOf(work / "disk"), static_cast<mode_t>(S_IFBLK));
        EXPECT_TRUE(Listing(out).empty()) << "refused before the run";
    }
#endif
}

// Three chunks are left from an earlier run. Number 5 is an ordinary leftover and must go; number
// 8 shares its file with a source, and number 9 is what a source link points to, so removing
// either would destroy input.
TEST_F(RunSafetyTest, PruneKeepsAStaleChunkThatASourceIsOrLinksTo)
{
    const std::string q = work / "q";
    const std::string qo = work / "qo";
    std::filesystem::create_directory(FsPath(q));
    std::filesystem::create_directory(FsPath(qo));
#ifdef _WIN32
    const std::vector<int> stale = {5, 8}; // Wine makes no symbolic links: none to a chunk 9
#else
    const std::vector<int> stale = {5, 8, 9};
#endif
    for (const int n : stale)
        WriteFile(JoinPath(qo, "MixImage_" + std::to_string(n) + ".dat"), "old chunk " + std::to_string(n));
#ifndef _WIN32
    // The target is an absolute path, since the link lies in q and the chunk in qo.
    ASSERT_EQ(symlink(JoinPath(qo, "MixImage_9.dat").c_str(), JoinPath(q, "z.lbm").c_str()), 0);
#endif
    std::filesystem::create_hard_link(FsPath(JoinPath(qo, "MixImage_8.dat")), FsPath(JoinPath(q, "h.lbm")));

    const TProgramResult run = RunPack({"--yes", "--prune", "--out", "qo", "q"}, work.Path());
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::string warnings = Message("warning: MixImage_8.dat in " + qo +
                                   " is not removed: it is the same file as the source " +
                                   JoinPath("q", "h.lbm"));
    // The sources are packed in the order h.lbm, z.lbm. Chunk 1 therefore holds the 11 bytes of
    // "old chunk 8" and then, where links exist, the 11 bytes of "old chunk 9".
    std::string packed = "old chunk 8";
    // The last number is 9 just where the symbolic link was made, so the expected warnings and
    // bytes follow the list of stale chunks without another platform switch.
    if (stale.back() == 9) {
        warnings += Message("warning: MixImage_9.dat in " + qo +
                            " is not removed: it is the same file as the source q/z.lbm");
        packed += "old chunk 9";
        EXPECT_EQ(ReadFile(JoinPath(q, "z.lbm")), "old chunk 9");
    }
    EXPECT_EQ(run.Err, warnings);
    EXPECT_NE(run.Out.find("removed MixImage_5.dat, left from an earlier run"), std::string::npos) << run.Out;
    EXPECT_FALSE(Exists(JoinPath(qo, "MixImage_5.dat")));
    EXPECT_EQ(ReadFile(JoinPath(qo, "MixImage_8.dat")), "old chunk 8");
    EXPECT_EQ(ReadFile(JoinPath(qo, "MixImage_1.dat")), packed);
}

TEST_F(RunSafetyTest, AWriteBeyondTheFileSizeLimitFailsNamingTheChunk)
{
#ifdef _WIN32
    GTEST_SKIP() << "the limit is set by ulimit -f, and Windows has no limit on the size of the files a "
                    "process writes";
#else
    // ulimit -f 20: 20 KiB, less than the 24,000 bytes of one chunk.
    const TProgramResult run = RunPackWithFileSizeLimit({"--yes", "--size", "100", "--out", "out", "images"},
                                                        work.Path(), 20 * 1024);
    // By default, a process that writes beyond this limit is ended by SIGXFSZ. Status 1 with the
    // text of EFBIG shows that the failure reached the program as a write error it could report.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              Message("Cannot write file " + JoinPath(out, "MixImage_1.dat") + ": " + std::strerror(EFBIG)));
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(Exists(JoinPath(out, "MixImageText.txt"))) << "no loader text claims the run";
#endif
}

// The signal arrives when all images are packed and the manifest is half written. The run must
// still treat it as an interruption: report it, take the loader text away and not go on to the
// depfile.
TEST_F(RunSafetyTest, ASignalDuringTheWorkAfterTheRunStopsItAsItStopsThePacking)
{
#ifdef _WIN32
    GTEST_SKIP() << "the run is held on a named pipe in the folder and stopped by kill; Windows has neither";
#else
    EarlierOutput();
    const TNamedPipe manifest(work / "manifest.pipe");
    TRunningPack run({"--yes", "--prune", "--size", "100", "--out", "out", "--manifest", "manifest.pipe",
                      "--depfile", "pack.d", "images"},
                     work.Path());
    // Without this wait the signal could arrive during the packing, and the message would give
    // another count than 40 of 40.
    manifest.WaitForData();
    run.Signal(SIGTERM);
    // Nothing reads the pipe here, so the run can end only if the signal gets it out of its
    // blocked write.
    const TProgramResult stopped = run.Wait();
    EXPECT_EQ(stopped.Status, 128 + SIGTERM);
    EXPECT_EQ(stopped.Err,
              Message("interrupted by SIGTERM after 40 files of 40; MixImageText.txt is removed, so "
                      "that the build packs again"));
    EXPECT_FALSE(Exists(work / "pack.d")) << "nothing more after the signal";
    EXPECT_FALSE(Exists(JoinPath(out, "MixImageText.txt"))) << "the build packs again";
    EXPECT_TRUE(AsideNames(out).empty());
#endif
}

TEST_F(RunSafetyTest, StrictCountsTheNonAsciiNoticeAndWritesNothing)
{
    WriteFile(images + "/\xed\x95\x9c\xea\xb8\x80.lbm", "korean");
    // The new image is the test's own change, so the record that TearDown compares with is taken
    // again.
    sources = StampedListing(images);
    const TProgramResult run = RunPack({"--strict", "--out", "out", "images"}, work.Path());
    EXPECT_EQ(run.Status, 4);
    // The notice is one warning, and the second line must count it as such. Under --strict that is
    // enough for status 4 and an output folder that stays empty.
    EXPECT_EQ(run.Err, Message("warning: MixImageText.txt declares names that are not ASCII: compile it with "
                               "'javac -encoding UTF-8'") +
                           Message("1 warning under --strict; nothing was written"));
    EXPECT_TRUE(Listing(out).empty());
}

// Puts something other than a regular file under the temporary name of the loader text. The run
// must fail on that name while the old chunk and the old text still hold their bytes. A regular
// file there is treated as a leftover and replaced.
TEST_F(RunSafetyTest, ABlockedTextPartFailsTheRunBeforeAnythingIsReplaced)
{
    const std::string part = JoinPath(out, ".MixImageText.txt.part");
    struct TCase {
        std::string Name;
        std::function<void()> Block;
        int Error;
    };
    // The two kinds of error differ: a folder gives EISDIR, while a dangling link and a pipe give
    // EEXIST, so the run neither creates the link's target nor waits on the pipe.
    const std::vector<TCase> cases = {
        {"a folder", [&] { std::filesystem::create_directory(FsPath(part)); }, EISDIR},
#ifndef _WIN32 // Wine makes neither
        {"a dangling link", [&] { ASSERT_EQ(symlink("nowhere", part.c_str()), 0); }, EEXIST},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(part.c_str(), 0644), 0); }, EEXIST},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears away the blocker of the case before, which would otherwise still be in the way.
        std::filesystem::remove_all(FsPath(out));
        std::filesystem::create_directory(FsPath(out));
        WriteFile(JoinPath(out, "MixImage_1.dat"), "old chunk");
        WriteFile(JoinPath(out, "MixImageText.txt"), "old text");
        c.Block();
        const std::set<std::string> before = NamesIn(out);
        const TProgramResult run = RunPack({"--yes", "--out", "out", "images"}, work.Path());
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, Message("Cannot create file " + part + ": " + std::strerror(c.Error)));
        // Read apart: the pipe would hold up a listing that reads every file.
        EXPECT_EQ(NamesIn(out), before);
        EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_1.dat")), "old chunk");
        EXPECT_EQ(ReadFile(JoinPath(out, "MixImageText.txt")), "old text");
    }
    // One that a killed run left is its own, and goes.
    std::filesystem::remove_all(FsPath(out));
    std::filesystem::create_directory(FsPath(out));
    WriteFile(part, "half a text");
    const TProgramResult run = RunPack({"--yes", "--out", "out", "images"}, work.Path());
    EXPECT_EQ(run.Status, 0) << run.Err;
    // One chunk and the loader text: the leftover part file is no longer there under its temporary
    // name.
    EXPECT_EQ(Listing(out).size(), 2u);
}

// Ends a run in different ways, by success, by an error, by a refusal and by SIGINT, and requires
// that no folder of old files remains. The status is checked as well, to make sure that the run
// really ended in the way the case describes.
TEST_F(RunSafetyTest, NothingSetAsideOutlivesARunThatEndsFailsOrIsStopped)
{
    struct TCase {
        std::string Name;
        std::function<TProgramResult()> Run;
        int Status;
    };
    const std::vector<TCase> cases = {
        {"a re-run that prunes",
         [&] {
             return RunPack({"--yes", "--prune", "--size", "1", "--out", "out", "images"}, work.Path());
         },
         0},
        {"a run that fails at chunk 3",
         [&] {
             // A file cannot be written over a folder, so this stops the run with an error at an
             // output other than the first.
             std::filesystem::remove(FsPath(JoinPath(out, "MixImage_3.dat")));
             std::filesystem::create_directory(FsPath(JoinPath(out, "MixImage_3.dat")));
             return RunPack({"--yes", "--size", "1", "--out", "out", "images"}, work.Path());
         },
         1},
#ifndef _WIN32 // the questions are put on a POSIX pseudo-terminal
        {"a run refused at its second question",
         [&] {
             return RunPackOnTerminal({"--out", "out", "images"}, work.Path(),
                                      {{"(y/n) ", "y"}, {"(y/n) ", "n"}});
         },
         3},
        {"a run stopped by SIGINT at its second question",
         [&] {
             return RunPackOnTerminal(
                 {"--out", "out", "images"}, work.Path(),
                 {{"(y/n) ", "y"}, {.Prompt = "(y/n) ", .Answer = "", .Interrupt = true}});
         },
         128 + SIGINT},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each case, since the case before may have replaced chunks or left a folder
        // in place of one.
        EarlierOutput();
        const TProgramResult run = c.Run();
        EXPECT_EQ(run.Status, c.Status) << run.Err << run.Out;
        EXPECT_TRUE(AsideNames(out).empty());
    }
}

// Every output a run would write over is checked before the first old file
// goes: one that cannot be replaced fails the run with nothing changed.
TEST_F(RunSafetyTest, AnOutputThatCannotBeReplacedFailsTheRunBeforeAnyOldFileGoes)
{
    // Returns the step that a case runs later, after the earlier output exists. Removing a name
    // that is not there is no error, which the case with Sprites.java relies on, as the earlier
    // run did not make that file.
    const auto folderFor = [this](const char* name) {
        return [this, name] {
            std::filesystem::remove(FsPath(JoinPath(out, name)));
            std::filesystem::create_directory(FsPath(JoinPath(out, name)));
        };
    };
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        std::vector<std::string> Options;
        std::string Message;
    };
    // At --size 2 a chunk takes three images, 1800 bytes, so 40 images make 14 chunks. Chunks 7
    // and 12 are therefore outputs of this run, and neither is the first, so a run that checked as
    // it went would already have replaced others.
    std::vector<TCase> cases = {
        {"a folder in place of a later chunk",
         folderFor("MixImage_7.dat"),
         {},
         "Cannot create file " + JoinPath(out, "MixImage_7.dat") + ": " + std::strerror(EISDIR)},
        {"a folder in place of the loader text",
         folderFor("MixImageText.txt"),
         {},
         "Cannot create file " + JoinPath(out, "MixImageText.txt") + ": " + std::strerror(EISDIR)},
        {"a folder in place of the class",
         folderFor("Sprites.java"),
         {"--java-class=Sprites"},
         "Cannot create file " + JoinPath(out, "Sprites.java") + ": " + std::strerror(EISDIR)},
    };
#ifndef _WIN32
    // The superuser may write any file.
    if (geteuid() != 0)
        cases.push_back(
            {"a read-only later chunk",
             [this] { ASSERT_EQ(chmod(JoinPath(out, "MixImage_12.dat").c_str(), 0444), 0); },
             {},
             "Cannot create file " + JoinPath(out, "MixImage_12.dat") + ": " + std::strerror(EACCES)});
#endif
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EarlierOutput();
        c.Prepare();
        // Comes after Prepare, so that the folder or the changed mode is part of the state that
        // must be found again.
        AgeAll(out);
        const TListing before = StampedListing(out);
        std::vector<std::string> arguments = c.Options;
        // Two images a chunk, so that every chunk is to be replaced.
        for (const char* argument : {"--yes", "--size", "2", "--out", "out", "images"})
            arguments.emplace_back(argument);
        const TProgramResult run = RunPack(arguments, work.Path());
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, Message(c.Message));
        EXPECT_EQ(Lines(StampedListing(out)), Lines(before)) << "nothing of the old output went";
    }
}

#ifndef _WIN32
// Sets or clears the file's immutable flag; false where that cannot be done
// (not the superuser, a file system without the flag).
bool SetImmutable(const std::string& path, bool on)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The steps are joined by &&, so a failure skips the rest. The flags are read first and one
    // bit is changed, which keeps the file's other flags; the comma expression stores the new
    // value before the second ioctl passes it on.
    const bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                       ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        close(fd);
    return done;
}
#endif

// An immutable old chunk cannot be replaced: found before any old file goes.
TEST_F(RunSafetyTest, AnImmutableChunkFailsTheRunBeforeAnyOldFileGoes)
{
#ifdef _WIN32
    GTEST_SKIP() << "the immutable flag is Linux's";
#else
    EarlierOutput();
    // At --size 2 the run makes 14 chunks, so chunk 9 is one it would have to replace, after eight
    // others.
    const std::string chunk = JoinPath(out, "MixImage_9.dat");
    // Aged first: an immutable file's times cannot be set.
    AgeAll(out);
    const TListing before = StampedListing(out);
    if (!SetImmutable(chunk, true))
        GTEST_SKIP() << "the immutable flag needs the superuser and a file system that has it";
    const TProgramResult run = RunPack({"--yes", "--size", "2", "--out", "out", "images"}, work.Path());
    // Cleared straight after the run, before the checks: a file with this flag cannot be deleted,
    // not even by root, and the temporary folder has to go.
    SetImmutable(chunk, false);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, Message("Cannot create file " + chunk + ": " + std::strerror(EPERM)));
    EXPECT_EQ(Lines(StampedListing(out)), Lines(before)) << "nothing of the old output went";
#endif
}

#ifndef _WIN32
// Each file of the folder by name: its identity and modification time.
std::map<std::string, std::pair<ino_t, std::int64_t>> Stamps(const std::string& folder)
{
    // The two values cover both ways of writing: a file renamed into place has another inode, and
    // one written in place has a new time. The time is in nanoseconds, about 1.7e18 at present,
    // which fits the 64 bits.
    std::map<std::string, std::pair<ino_t, std::int64_t>> stamps;
    for (const auto& [name, entry] : Listing(folder)) {
        struct stat info {};
        if (lstat(JoinPath(folder, name).c_str(), &info) == 0)
            stamps[name] = {info.st_ino, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
    }
    return stamps;
}

// The names whose file is new, another file, or written or touched since.
std::set<std::string> Changed(const std::map<std::string, std::pair<ino_t, std::int64_t>>& before,
                              const std::map<std::string, std::pair<ino_t, std::int64_t>>& after)
{
    std::set<std::string> changed;
    // Walks the later state, so a file that has disappeared since is not reported.
    for (const auto& [name, stamp] : after)
        if (const auto was = before.find(name); was == before.end() || was->second != stamp)
            changed.insert(name);
    return changed;
}
#endif

// A re-run writes only what changes: an unchanged chunk, loader text or
// manifest keeps its file and its times; the depfile's target alone is
// touched, so that make sees the step done.
TEST_F(RunSafetyTest, UnchangedOutputIsLeftAlone)
{
#ifdef _WIN32
    GTEST_SKIP() << "the files' identities are told by POSIX inode numbers";
#else
    const std::string manifest = work / "manifest.json";
    const std::vector<std::string> run = {"--yes",      "--size",        "1",     "--out", "out",
                                          "--manifest", "manifest.json", "images"};
    // More holds options for this case alone. Chunk is empty where no chunk may change, and Text
    // also covers a loader text that is merely touched.
    struct TCase {
        const char* Name;
        std::function<void()> Change;
        std::vector<std::string> More;
        // The one chunk rewritten, by the bytes it must hold now, and
        // whether the text is.
        std::string Chunk;
        bool Text = false;
    };
    // Pattern's second argument is 77 here, while SetUp uses 1 to 40. The image is aged and
    // recorded again, because this change is the test's own and must not look like the run's.
    const auto rewrite = [this](int image, std::size_t size) {
        return [this, image, size] {
            WriteFile(JoinPath(images, ImageName(image)), Pattern(size, 77));
            AgeAll(images);
            sources = StampedListing(images);
        };
    };
    const std::vector<TCase> cases = {
        {"nothing changed", [] {}, {}, "", false},
        {"one image changed at its size", rewrite(5, 600), {}, Pattern(600, 77), false},
        // Its own chunk and the text with its length; the other chunks stay.
        {"one image changed in size", rewrite(7, 700), {}, Pattern(700, 77), true},
        {"nothing changed, with a depfile", [] {}, {"--depfile", "pack.d"}, "", true},
    };
    const TProgramResult first = RunPack(run, work.Path());
    ASSERT_EQ(first.Status, 0) << first.Err;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> arguments = c.More;
        arguments.insert(arguments.end(), run.begin(), run.end());
        // The manifest and depfile as this run's options write them.
        ASSERT_EQ(RunPack(arguments, work.Path()).Status, 0);
        c.Change();
        // Gives the output old times before the stamps are taken, so that even a touch by the next
        // run shows.
        AgeAll(out);
        const auto before = Stamps(out);
        const auto manifestBefore = Stamps(work.Path());
        const TProgramResult again = RunPack(arguments, work.Path());
        ASSERT_EQ(again.Status, 0) << again.Err;
        std::set<std::string> changed = Changed(before, Stamps(out));
        // erase returns how many names it removed, 0 or 1, so this line checks the text and at the
        // same time leaves just the chunks in the set for the next checks.
        EXPECT_EQ(changed.erase("MixImageText.txt"), c.Text ? 1u : 0u);
        EXPECT_EQ(changed.size(), c.Chunk.empty() ? 0u : 1u);
        if (changed.size() == 1) {
            EXPECT_EQ(ReadFile(JoinPath(out, *changed.begin())), c.Chunk);
        }
        // The manifest changes when the text's content does, not when the text is touched. The
        // image of 700 bytes has Text set and no extra options, so 1 is expected; the depfile case
        // has Text set too, but its options make it 0.
        const bool manifestChanged = c.Text && c.More.empty();
        EXPECT_EQ(Changed(manifestBefore, Stamps(work.Path())).count("manifest.json"),
                  manifestChanged ? 1u : 0u);
    }
    const TProgramResult fresh = RunPack({"--yes", "--size", "1", "--out", "fresh", "images"}, work.Path());
    ASSERT_EQ(fresh.Status, 0) << fresh.Err;
    // After several partial rewrites the folder must equal the output of one run from nothing, so
    // a chunk wrongly left alone would show here.
    EXPECT_EQ(Listing(out), Listing(work / "fresh")) << "the bytes of a run into an empty folder";
#endif
}

// A re-run stopped inside a chunk it was leaving as it is cuts that chunk to
// what it packed, so that the loader reads every chunk at its length.
TEST_F(RunSafetyTest, AReRunStoppedInsideAnUnchangedChunkCutsIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "the run is held on a POSIX terminal's held output and stopped by SIGINT there";
#else
    const std::vector<std::string> run = {"--yes", "--size", "2", "--out", "out", "images"};
    const TProgramResult first = RunPack(run, work.Path());
    ASSERT_EQ(first.Status, 0) << first.Err;
    // Three images are 1800 bytes and a fourth would make 2400, more than 2 KB. The chunk must
    // hold more than one image, or the stop after the first would not fall inside it.
    ASSERT_EQ(ReadFile(JoinPath(out, "MixImage_1.dat")).size(), 1800u) << "three images a chunk";
    const TProgramResult stopped = RunPackWithSignalAtFirstProgress(run, work.Path(), SIGINT);
    EXPECT_EQ(stopped.Status, 128 + SIGINT) << stopped.Err;
    EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_1.dat")).size(), 600u) << "the one image packed";
    const std::string text = ReadFile(JoinPath(out, "MixImageText.txt"));
    // The loader text must give the length after the cut, 600 and not 1800, to agree with the
    // shortened chunk.
    EXPECT_NE(text.find("new byte[600]"), std::string::npos) << text;
#endif
}

// SIGKILL cannot be caught, so the run has no chance to clean up. The test looks at what it
// leaves, a folder with the old files and a mark, and then expects an ordinary run to remove that
// folder and complete the output.
TEST_F(RunSafetyTest, WhatARunKilledWithSigkillSetAsideGoesWithTheNextRun)
{
#ifdef _WIN32
    GTEST_SKIP() << "the run is held on a POSIX terminal's held output and killed by SIGKILL there";
#else
    EarlierOutput();
    // The first image changed at its size, so that its chunk is replaced.
    WriteFile(JoinPath(images, ImageName(1)), Pattern(600, 99));
    AgeAll(images);
    sources = StampedListing(images);
    // Held on its first progress line, after the first file: the old chunk
    // 1 and text are aside, their removal not begun before the second chunk.
    const TProgramResult killed = RunPackWithSignalAtFirstProgress(
        {"--yes", "--size", "1", "--out", "out", "images"}, work.Path(), SIGKILL);
    EXPECT_EQ(killed.Status, 128 + SIGKILL);
    const std::vector<std::string> left = AsideNames(out);
    // An ASSERT, because left[0] is used next and does not exist in an empty list.
    ASSERT_EQ(left.size(), 1u) << "a killed run cannot remove what it set aside";
    const TListing aside = Listing(JoinPath(out, left[0]));
    EXPECT_EQ(aside.size(), 3u)
        << "the old chunk 1 and text, and the mark that makes the folder the program's";
    // The old files lie there under numbers instead of their own names. Each count is 0 or 1, so
    // with a size of 3 the sum leaves room for no other name.
    EXPECT_EQ(aside.count("1") + aside.count("2") + aside.count("glimpak-set-aside"), 3u);

    const TProgramResult next = RunPack({"--yes", "--size", "1", "--out", "out", "images"}, work.Path());
    EXPECT_EQ(next.Status, 0) << next.Err;
    EXPECT_TRUE(AsideNames(out).empty());
    EXPECT_EQ(Listing(out).size(), 41u);
#endif
}

} // namespace

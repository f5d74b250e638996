// Bad input and I/O faults met for real: the run stops with the exact
// message, never reports a failed run as done, and never touches a source.
#include "core/FolderScan.h"
#include "core/PackRun.h"

#include "core/Error.h"
#include "testsupport/FolderState.h"
#include "testsupport/LoaderCuts.h"
#include "core/Path.h"
#include "testsupport/RecordingHost.h"
#include "core/RunAborted.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<TFileRow> Scan(const std::string& folder, TImageType type = itPng)
{
    TRowList list;
    ScanFolder(folder, type, list);
    return list.Rows();
}

// What a folder holds, links and pipes included: name to "file:BYTES",
// "link:TARGET", "folder" or "other".
std::map<std::string, std::string> Listing(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const auto status = entry.symlink_status();
        if (std::filesystem::is_symlink(status))
            entries[name] = "link:" + std::filesystem::read_symlink(entry.path()).string();
        else if (std::filesystem::is_regular_file(status))
            entries[name] = "file:" + ReadFile(entry.path().string());
        else
            entries[name] = std::filesystem::is_directory(status) ? "folder" : "other";
    }
    return entries;
}

// A tmpfs of its own, as small as asked, mounted for the test and gone after it.
class TSmallDisk {
public:
    explicit TSmallDisk(const std::string& size)
    {
        FMounted = mount("tmpfs", FFolder.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted)
            umount2(FFolder.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    const std::string& Path() const { return FFolder.Path(); }
    std::string operator/(const std::string& name) const { return FFolder / name; }

private:
    TTempDir FFolder;
    bool FMounted = false;
};

#define SKIP_UNLESS_ROOT()                                                                                   \
    if (geteuid() != 0)                                                                                      \
    GTEST_SKIP() << "mounting a tmpfs needs root"

// Runs work in a child process and returns what it wrote into the pipe, so
// that limits set there (open files, memory) stay in the child.
std::string InChild(const std::function<std::string()>& work)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string said = work();
        const ssize_t written = write(pipeFds[1], said.data(), said.size());
        _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << said;
    return said;
}

// The run's failure as the command line prints it, or "" when it did not fail.
std::string FailureText(const std::vector<TFileRow>& rows, const std::string& folder, const std::string& size)
{
    TRecordingHost host;
    try {
        TPackRun().Execute(rows, folder, size, host);
    } catch (const TGlimpakError& e) {
        return std::string(e.what()) + (e.Reason().empty() ? "" : ": " + e.Reason());
    }
    return std::string();
}

class FaultsTest : public ::testing::Test {
protected:
    void SetUp() override { PinLocale("C.UTF-8"); }

    // Runs and returns the failure's message; empty when the run did not fail.
    std::string Failure(const std::vector<TFileRow>& rows, const std::string& size = "50")
    {
        try {
            TPackRun().Execute(rows, out.Path(), size, host);
        } catch (const TGlimpakError& e) {
            EXPECT_FALSE(host.Finished()) << "a failed run never reports completion";
            EXPECT_EQ(host.Log.back(), "RunFailed");
            reason = e.Reason();
            return e.what();
        }
        return std::string();
    }

    // Each way a source changes size under the run, one run apiece.
    void ExpectChangingSourcesFail(const std::string& folder)
    {
        struct TCase {
            const char* What;
            std::function<void(const std::string& path)> Change;
            const char* Said;
        };
        const std::vector<TCase> cases = {
            {"grows",
             [](const std::string& path) {
                 std::FILE* file = std::fopen(path.c_str(), "ab");
                 std::fputs("more", file);
                 std::fclose(file);
             },
             "grew"},
            {"shrinks", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 1000), 0); },
             "shrank"},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.What);
            WriteFile(folder + "/a.png", "aaaa");
            // Larger than one block of the copy through memory.
            WriteFile(folder + "/b.png", Pattern(600000, 2));
            const std::string changed = folder + "/b.png";
            std::filesystem::remove_all(out.Path());
            std::filesystem::create_directory(out.Path());
            WriteFile(out / "MixImageText.txt", "old text");
            host = TRecordingHost();
            host.Answers = {true};
            host.OnPoll = [&](int file, int poll) {
                if (file == 2 && poll == 1)
                    c.Change(changed);
            };
            EXPECT_EQ(Failure(Scan(folder)), "File " + changed + " " + c.Said + " while it was being packed");
            EXPECT_EQ(Listing(out.Path()).count("MixImageText.txt"), 0u)
                << "the old text was replaced on yes, and no new one claims the run";
            EXPECT_EQ(Listing(out.Path()).count(".MixImageText.txt.part"), 0u);
        }
    }

    void ExpectCutsMatch(const std::map<std::string, std::string>& expected) const
    {
        const std::vector<TCut> cuts = Cuts(ReadFile(out / "MixImageText.txt"));
        ASSERT_EQ(cuts.size(), expected.size());
        auto file = expected.begin();
        for (const TCut& cut : cuts) {
            const std::string chunk = ReadFile(out / ("MixImage_" + std::to_string(cut.Chunk) + ".dat"));
            EXPECT_TRUE(chunk.substr(cut.Offset, cut.Length) == file->second) << file->first;
            ++file;
        }
    }

    TTempDir src;
    TTempDir out;
    TRecordingHost host;
    std::string reason; // of the last failure
};

TEST_F(FaultsTest, SourceGrewOrShrankSinceTheScanAndAnEmptyFile)
{
    WriteFile(src / "a.png", "short");
    WriteFile(src / "b.png", std::string(5000, 'b'));
    WriteFile(src / "c.png", "soon empty");
    const std::vector<TFileRow> rows = Scan(src.Path());
    const std::string grown = Pattern(300000, 4);
    WriteFile(src / "a.png", grown);
    WriteFile(src / "b.png", "bb");
    WriteFile(src / "c.png", "");
    const auto before = StampedListing(src.Path());

    EXPECT_EQ(Failure(rows, "1"), "");
    ExpectCutsMatch({{"a.png", grown}, {"b.png", "bb"}, {"c.png", ""}});
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "") << "the grown file is over the limit on its own";
    EXPECT_TRUE(ReadFile(out / "MixImage_2.dat") == grown);
    EXPECT_EQ(ReadFile(out / "MixImage_3.dat"), "bb");
    EXPECT_EQ(StampedListing(src.Path()), before);
}

TEST_F(FaultsTest, FolderRemovedWhileShown)
{
    const std::string folder = src / "shown";
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/a.png", "a");
    const std::vector<TFileRow> rows = Scan(folder);
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(Scan(folder).empty());
    EXPECT_EQ(Failure(rows), "Cannot open file " + folder + "/a.png");
}

TEST_F(FaultsTest, OutputFolderRemovedDuringTheRun)
{
    WriteFile(src / "a.png", "aaaa");
    WriteFile(src / "b.png", "bbbb");
    const std::vector<TFileRow> rows = Scan(src.Path());
    host.OnBeginFile = [this](int file) {
        if (file == 2)
            std::filesystem::remove_all(out.Path());
    };
    // The open files take every write and vanish; the run must not call that done.
    EXPECT_EQ(Failure(rows), "Cannot write file " + (out / "MixImage_1.dat"));

    std::filesystem::create_directory(out.Path());
    host = TRecordingHost();
    host.OnBeginFile = [this](int file) {
        if (file == 2)
            std::filesystem::remove_all(out.Path());
    };
    // Here file 2 opens chunk 3, and closing chunk 2 finds it gone.
    EXPECT_EQ(Failure(rows, "0"), "Cannot write file " + (out / "MixImage_2.dat"));
}

TEST_F(FaultsTest, OddNamesArePackedFromTheRightFileByteForByte)
{
    const std::vector<std::string> names = {
        "\xff\xfe\x80.png",
        "new\nline.png",
        "quote\".png",
        "back\\slash.png",
        "-leading.png",
        std::string(251, 'n') + ".png",
        "\xed\x95\x9c\xea\xb8\x80.png",
        "png",
        ".dot.png",
        "%s%d.png",
    };
    std::map<std::string, std::string> expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string bytes = Pattern(100 + i, static_cast<unsigned>(i));
        WriteFile(src / names[i], bytes);
        expected[names[i]] = bytes;
    }
    const std::vector<TFileRow> rows = Scan(src.Path());
    ASSERT_EQ(rows.size(), names.size());
    std::map<std::string, std::string> inOrder;
    for (const TFileRow& row : rows) {
        EXPECT_EQ(row.Folder, src.Path());
        inOrder[row.Name] = expected.at(row.Name);
    }

    EXPECT_EQ(Failure(rows), "");
    const std::string text = ReadFile(out / "MixImageText.txt");
    const std::vector<TCut> cuts = Cuts(text);
    ASSERT_EQ(cuts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string base = rows[i].Name.substr(0, rows[i].Name.find('.'));
        // Text mode turns the name's own line feed into CR LF as well.
        const std::string written = base == "new\nline" ? "new\r\nline" : base;
        EXPECT_EQ(cuts[i].Base, rows[i].Name.find('.') == std::string::npos ? "" : written);
        EXPECT_TRUE(ReadFile(out / "MixImage_1.dat").substr(cuts[i].Offset, cuts[i].Length) ==
                    expected.at(rows[i].Name))
            << rows[i].Name;
    }
    EXPECT_NE(text.find("Image img\xff\xfe\x80;\r\n"), std::string::npos);
    EXPECT_NE(text.find("Image img" + std::string(251, 'n') + ";\r\n"), std::string::npos);
}

// A source that is one of the files the run may replace would be gone
// before it is read: the run refuses before it asks, deletes or creates
// anything.
TEST_F(FaultsTest, SourcesThatAreOutputsAreRefusedBeforeAnythingChanges)
{
    struct TCase {
        const char* What;
        std::function<TFileRow()> Row; // the source that is an output, made for the case
        std::string Output;            // the output it is
    };
    const std::vector<TCase> cases = {
        {"the first chunk itself",
         [&] {
             return TFileRow{"MixImage_1.dat", "", "", out.Path()};
         },
         "MixImage_1.dat"},
        {"a link named like an image to the first chunk",
         [&] {
             std::filesystem::create_symlink(out / "MixImage_1.dat", src / "x.png");
             return TFileRow{"x.png", "", "", src.Path()};
         },
         "MixImage_1.dat"},
        {"the loader text",
         [&] {
             return TFileRow{"MixImageText.txt", "", "", out.Path()};
         },
         "MixImageText.txt"},
        // Four files of 600 bytes or more, at 1 KB a chunk, make four chunks.
        {"a hard link to a later chunk the run writes",
         [&] {
             std::filesystem::create_hard_link(out / "MixImage_3.dat", src / "h.png");
             return TFileRow{"h.png", "", "", src.Path()};
         },
         "MixImage_3.dat"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(out.Path());
        std::filesystem::remove_all(src.Path());
        std::filesystem::create_directory(out.Path());
        std::filesystem::create_directory(src.Path());
        for (const char* name : {"MixImage_1.dat", "MixImage_2.dat", "MixImage_3.dat"})
            WriteFile(out / name, Pattern(1000, name[9]));
        WriteFile(out / "MixImageText.txt", "old text");
        WriteFile(src / "a.png", Pattern(600, 1));
        WriteFile(src / "b.png", Pattern(600, 2));
        WriteFile(src / "c.png", Pattern(600, 3));
        const TFileRow output = c.Row();
        const auto outBefore = StampedListing(out.Path());
        const auto srcBefore = StampedListing(src.Path());
        host = TRecordingHost();
        host.Answers = {true, true};

        const std::vector<TFileRow> rows = {{"a.png", "", "", src.Path()},
                                            {"b.png", "", "", src.Path()},
                                            {"c.png", "", "", src.Path()},
                                            output};
        EXPECT_EQ(Failure(rows, "1"), "Cannot pack " + JoinPath(output.Folder, output.Name) +
                                          ": it is the same file as the output " + (out / c.Output));
        EXPECT_EQ(host.Log, (std::vector<std::string>{"StartRun", "RunFailed"})) << "nothing was asked";
        EXPECT_EQ(StampedListing(out.Path()), outBefore);
        EXPECT_EQ(StampedListing(src.Path()), srcBefore);
    }
}

// A chunk from an earlier, longer run that this run does not reach is a
// source like any other.
TEST_F(FaultsTest, AStaleChunkBeyondTheRunIsPackedLikeAnyFile)
{
    WriteFile(out / "MixImage_9.dat", "stale chunk");
    WriteFile(src / "a.png", "aaaa");
    const std::vector<TFileRow> rows = {{"a.png", "", "", src.Path()},
                                        {"MixImage_9.dat", "", "", out.Path()}};
    EXPECT_EQ(Failure(rows), "");
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "aaaastale chunk");
    EXPECT_EQ(ReadFile(out / "MixImage_9.dat"), "stale chunk");
}

// One run at a time per output folder. The lock is held here as another
// run would hold it; the race of two real processes is a product test.
TEST_F(FaultsTest, AFolderInUseByAnotherRunIsLeftAlone)
{
    WriteFile(src / "a.png", "new");
    WriteFile(out / "MixImage_1.dat", "the other run's chunk");
    const auto before = StampedListing(out.Path());
    const int held = open(out.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    host.Answers = {true, true};

    EXPECT_EQ(Failure(Scan(src.Path())), "Another run is already writing into " + out.Path());
    EXPECT_EQ(host.Log, (std::vector<std::string>{"StartRun", "RunFailed"})) << "nothing was asked";
    EXPECT_EQ(StampedListing(out.Path()), before);
    EXPECT_EQ(Listing(out.Path()).size(), 1u) << "the lock adds no file";

    close(held);
    host = TRecordingHost();
    host.Answers = {true, true};
    // The folder is free again by the time the end is announced.
    bool freeAtTheEnd = false;
    host.OnFinishRun = [&] {
        const int fd = open(out.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        freeAtTheEnd = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);
    };
    EXPECT_EQ(Failure(Scan(src.Path())), "");
    EXPECT_EQ(ReadFile(out / "MixImage_1.dat"), "new");
    EXPECT_TRUE(freeAtTheEnd);
}

// Nothing is written through a link or into anything but a regular file.
TEST_F(FaultsTest, OutputNamesTakenByWhatIsNotAFile)
{
    struct TCase {
        const char* What;
        std::function<void()> Spoil;
        std::deque<bool> Answers;
        std::string Failure;                     // with its reason; "" for a run that succeeds
        std::map<std::string, std::string> Left; // entries of the output folder that are not the run's files
    };
    const std::string b = "file:" + Pattern(600, 2);
    const std::vector<TCase> cases = {
        // Found out before anything is created: the source is that output.
        {"chunk 2 a link to a source",
         [&] { std::filesystem::create_symlink(src / "b.png", out / "MixImage_2.dat"); },
         {},
         "Cannot pack " + (src / "b.png") + ": it is the same file as the output " + (out / "MixImage_2.dat"),
         {{"MixImage_2.dat", "link:" + (src / "b.png")}}},
        {"chunk 2 a link to another file",
         [&] {
             WriteFile(src / "keep.bin", "kept");
             std::filesystem::create_symlink(src / "keep.bin", out / "MixImage_2.dat");
         },
         {},
         "Cannot create file " + (out / "MixImage_2.dat") + ": File exists",
         {{"MixImage_2.dat", "link:" + (src / "keep.bin")}}},
        {"chunk 2 a dangling link",
         [&] { std::filesystem::create_symlink(out / "nowhere", out / "MixImage_2.dat"); },
         {},
         "Cannot create file " + (out / "MixImage_2.dat") + ": File exists",
         {{"MixImage_2.dat", "link:" + (out / "nowhere")}}},
        {"chunk 2 a pipe",
         [&] { ASSERT_EQ(mkfifo((out / "MixImage_2.dat").c_str(), 0644), 0); },
         {},
         "Cannot create file " + (out / "MixImage_2.dat") + ": File exists",
         {{"MixImage_2.dat", "other"}}},
        {"chunk 2 a folder",
         [&] { std::filesystem::create_directory(out / "MixImage_2.dat"); },
         {},
         "Cannot create file " + (out / "MixImage_2.dat") + ": Is a directory",
         {{"MixImage_2.dat", "folder"}}},
        // Asked about and replaced on yes: the link goes, what it led to stays.
        {"chunk 1 a link to a file elsewhere",
         [&] {
             WriteFile(src / "keep.bin", "kept");
             std::filesystem::create_symlink(src / "keep.bin", out / "MixImage_1.dat");
         },
         {true},
         "",
         {}},
        {"the loader text a pipe",
         [&] { ASSERT_EQ(mkfifo((out / "MixImageText.txt").c_str(), 0644), 0); },
         {true},
         "",
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(out.Path());
        std::filesystem::create_directory(out.Path());
        WriteFile(src / "a.png", Pattern(600, 1));
        WriteFile(src / "b.png", Pattern(600, 2));
        c.Spoil();
        const auto srcBefore = StampedListing(src.Path());
        host = TRecordingHost();
        host.Answers = c.Answers;

        const std::string failure = Failure(Scan(src.Path()), "1");
        EXPECT_EQ(failure + (reason.empty() ? "" : ": " + reason), c.Failure);
        reason.clear();
        EXPECT_EQ(StampedListing(src.Path()), srcBefore) << "no source is written through a link";
        std::map<std::string, std::string> left = Listing(out.Path());
        if (c.Failure.empty()) {
            EXPECT_EQ(left["MixImage_1.dat"], "file:" + Pattern(600, 1));
            EXPECT_EQ(left["MixImage_2.dat"], b);
            EXPECT_EQ(Cuts(ReadFile(out / "MixImageText.txt")).size(), 2u);
            left.erase("MixImageText.txt");
            left.erase("MixImage_2.dat");
        } else {
            EXPECT_EQ(left.count("MixImageText.txt"), 0u) << "no loader text claims a failed run";
        }
        left.erase("MixImage_1.dat");
        EXPECT_EQ(left, c.Left);
    }
}

// A folder renamed and replaced by another of the same name during the run:
// every file of the run still goes into the folder the run opened.
TEST_F(FaultsTest, OutputFolderRenamedAndReplacedDuringTheRun)
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        WriteFile(src / name, Pattern(800, name[0]));
    const std::string moved = src / "moved";
    host.OnBeginFile = [&](int file) {
        if (file != 2)
            return;
        std::filesystem::rename(out.Path(), moved);
        std::filesystem::create_directory(out.Path());
    };
    EXPECT_EQ(Failure(Scan(src.Path()), "1"), "");
    EXPECT_TRUE(Listing(out.Path()).empty()) << "nothing went into the new folder";
    const auto left = Listing(moved);
    EXPECT_EQ(left.size(), 4u);
    EXPECT_EQ(left.at("MixImage_3.dat"), "file:" + Pattern(800, 'c'));
    EXPECT_EQ(Cuts(ReadFile(moved + "/MixImageText.txt")).size(), 3u);
}

// A source that grows or shrinks while it is copied fails the run, naming
// it. Copied in the kernel: the sources share the output's file system.
TEST_F(FaultsTest, SourceChangingSizeWhileItIsCopiedInTheKernel)
{
    ExpectChangingSourcesFail(src.Path());
}

// Copied through memory: the sources sit on a tmpfs of their own.
TEST_F(FaultsTest, SourceChangingSizeWhileItIsCopiedThroughMemory)
{
    SKIP_UNLESS_ROOT();
    TSmallDisk disk("8m");
    ASSERT_TRUE(disk.Mounted());
    ExpectChangingSourcesFail(disk.Path());
}

// A second signal stops the run between two blocks of one long file.
TEST_F(FaultsTest, AbortStopsInTheMiddleOfAFile)
{
    WriteFile(src / "a.png", "aaaa");
    WriteFile(src / "b.png", Pattern(40 << 20, 2));
    WriteFile(src / "c.png", "cccc");
    const auto before = StampedListing(src.Path());
    host.OnPoll = [&](int file, int poll) {
        if (file == 2 && poll == 2)
            host.AbortAfterPolls = 0;
    };
    try {
        TPackRun().Execute(Scan(src.Path()), out.Path(), "65536", host);
        ADD_FAILURE() << "not stopped";
    } catch (const TRunAborted& e) {
        EXPECT_EQ(std::string(e.what()), "Interrupted: the output in " + out.Path() + " is incomplete");
    }
    EXPECT_EQ(host.Log.back(), "RunFailed");
    const auto left = Listing(out.Path());
    ASSERT_EQ(left.size(), 1u) << "no loader text, finished or not";
    const std::string chunk = ReadFile(out / "MixImage_1.dat");
    EXPECT_GT(chunk.size(), 4u);
    EXPECT_LT(chunk.size(), 4u + (40u << 20)) << "stopped before the file's end";
    EXPECT_TRUE(chunk == "aaaa" + Pattern(40 << 20, 2).substr(0, chunk.size() - 4));
    EXPECT_EQ(StampedListing(src.Path()), before);
}

// A full disk, for real: a small tmpfs of its own as the output folder.
TEST_F(FaultsTest, FullDisk)
{
    SKIP_UNLESS_ROOT();
    struct TCase {
        const char* What;
        std::vector<std::size_t> Sizes;
        const char* ChunkSize;
        std::string FullAt;
        std::size_t ChunksLeft;
    };
    const std::vector<TCase> cases = {
        {"the first chunk", {300000}, "1024", "MixImage_1.dat", 1},
        {"a later chunk", {100000, 200000}, "100", "MixImage_2.dat", 2},
        // The chunk takes every page there is; the text gets none.
        {"the loader text", {262144}, "1024", "MixImageText.txt", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TSmallDisk disk("256k");
        ASSERT_TRUE(disk.Mounted());
        std::filesystem::remove_all(src.Path());
        std::filesystem::create_directory(src.Path());
        for (std::size_t i = 0; i < c.Sizes.size(); ++i)
            WriteFile(src / ("f" + std::to_string(i) + ".png"),
                      Pattern(c.Sizes[i], static_cast<unsigned>(i)));
        const auto before = StampedListing(src.Path());

        EXPECT_EQ(FailureText(Scan(src.Path()), disk.Path(), c.ChunkSize),
                  "Cannot write file " + (disk / c.FullAt) + ": No space left on device");
        const auto left = Listing(disk.Path());
        EXPECT_EQ(left.size(), c.ChunksLeft) << "only chunks stay";
        if (c.Sizes.size() == 2) {
            EXPECT_EQ(left.at("MixImage_1.dat"), "file:" + Pattern(c.Sizes[0], 0));
        }
        EXPECT_EQ(StampedListing(src.Path()), before);
    }
}

// At a limit of open files the run names the file it could not open and
// says why; the limit is set in a child process.
TEST_F(FaultsTest, TooManyOpenFiles)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers test memory through a pipe, for which this limit leaves
    // no descriptor: they would report the run's own calls as faults.
    GTEST_SKIP() << "needs descriptors the sanitizers take for themselves";
#endif
    WriteFile(src / "a.png", "aaaa");
    const std::vector<TFileRow> rows = Scan(src.Path());
    const std::string said = InChild([&] {
        // Every number below the limit taken but two: room for the output
        // folder and the first chunk, none for the source.
        int top = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            top = std::max(top, std::stoi(entry.path().filename().string()));
        int free = dup(0);
        while (free <= top)
            free = dup(0);
        close(free);
        const rlimit limit{static_cast<rlim_t>(free + 2), static_cast<rlim_t>(free + 2)};
        setrlimit(RLIMIT_NOFILE, &limit);
        return FailureText(rows, out.Path(), "50");
    });
    EXPECT_EQ(said, "Cannot open file " + (src / "a.png") + ": Too many open files");
    EXPECT_EQ(Listing(out.Path()), (std::map<std::string, std::string>{{"MixImage_1.dat", "file:"}}));
}

// Memory that runs out names what was being done. Copying from a tmpfs of
// its own goes through the run's one buffer; in a child whose address space
// is capped just above what it already uses, and whose heap has given away
// its large free blocks, that buffer cannot be had.
TEST_F(FaultsTest, OutOfMemoryNamesWhatWasBeingDone)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs the address space this test takes away";
#endif
    SKIP_UNLESS_ROOT();
    TSmallDisk disk("1m");
    ASSERT_TRUE(disk.Mounted());
    WriteFile(disk / "a.png", "aaaa");
    const std::vector<TFileRow> rows = Scan(disk.Path());
    const std::string said = InChild([&] {
        std::string text;
        text.reserve(4096); // the answer's room, taken before the cap
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const auto cap = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + (64 << 10));
        const rlimit limit{cap, cap};
        std::vector<void*> taken;
        taken.reserve(4096);
        setrlimit(RLIMIT_AS, &limit);
        // Whatever large blocks the heap still had free are taken too.
        for (void* block; taken.size() < taken.capacity() && (block = std::malloc(256 << 10)) != nullptr;)
            taken.push_back(block);
        text += FailureText(rows, out.Path(), "50");
        return text;
    });
    EXPECT_EQ(said, "Out of memory while packing " + (disk / "a.png"));
}

// Offsets and totals past 4 GiB: a sparse source file of 4 GiB and a bit,
// packed between two small ones, really read and really written.
TEST_F(FaultsTest, FileOfMoreThanFourGiB)
{
    const std::int64_t huge = (std::int64_t{4} << 30) + 3;
    const std::filesystem::space_info space = std::filesystem::space(out.Path());
    ASSERT_GT(space.available, static_cast<std::uintmax_t>(huge) + (512u << 20))
        << "this test writes a 4 GiB chunk";
    WriteFile(src / "a.png", "first");
    WriteFile(src / "b.png", "");
    ASSERT_EQ(truncate((src / "b.png").c_str(), huge), 0);
    WriteFile(src / "c.png", "last");
    const std::vector<TFileRow> rows = Scan(src.Path());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Size, "4194304.00292969K");

    EXPECT_EQ(Failure(rows, "2147483647"), "");
    const std::string text = ReadFile(out / "MixImageText.txt");
    EXPECT_NE(text.find("\timgb = Image.createImage(ByteImage_1, 5, 4294967299);\r\n"), std::string::npos);
    EXPECT_NE(text.find("\timgc = Image.createImage(ByteImage_1, 4294967304, 4);\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((out / "MixImage_1.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 5 + huge + 4);
    std::FILE* chunk = std::fopen((out / "MixImage_1.dat").c_str(), "rb");
    ASSERT_NE(chunk, nullptr);
    char tail[5] = {};
    ASSERT_EQ(fseeko(chunk, 5 + huge, SEEK_SET), 0);
    EXPECT_EQ(std::fread(tail, 1, 4, chunk), 4u);
    std::fclose(chunk);
    EXPECT_STREQ(tail, "last");
}

} // namespace

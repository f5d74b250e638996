/*
 * Drives whole packing runs on real files in temporary folders and checks the files left on disk,
 * the returned summary and what the host hears. A test writes its sources, packs their rows, then
 * reads the cuts back out of the loader text and compares the chunk bytes they point at with the
 * remembered source bytes, so text and chunks must agree with each other. Host answers and cancel
 * points have to be set before the run, since they steer it. Where one test makes several runs,
 * folders or hosts are renewed between them, because old output brings up questions and old log
 * entries spoil the comparisons.
 */
#include "core/PackRun.h"

#include "core/Error.h"
#include "testsupport/FolderState.h"
#include "core/LoaderText.h"
#include "core/OutputFolder.h"
#include "core/Path.h"
#include "testsupport/LoaderCuts.h"
#include "testsupport/RecordingHost.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sources and output lie in separate folders, so a test can list either one without meeting files
// of the other. The map holds the bytes each source was written with, by name, and is what the
// cuts are compared with.
class PackRunTest : public ::testing::Test {
protected:
    // Writes a source file and returns its row.
    TFileRow Source(const std::string& name, const std::string& bytes)
    {
        WriteFile(src / name, bytes);
        // Keyed by name alone: a second source of the same name replaces both the file and its
        // remembered bytes, so rows in one test need distinct names.
        sources[name] = bytes;
        return TFileRow{name, "", "", src.Path()};
    }

    TRunSummary Run(const std::vector<TFileRow>& rows, const std::string& size)
    {
        return TPackRun().Execute(rows, out.Path(), size, host);
    }

    std::string Chunk(int n) const { return ReadFile(out / ("MixImage_" + std::to_string(n) + ".dat")); }
    std::string Text() const { return ReadFile(out / "MixImageText.txt"); }

    // Every file named in the loader text comes back out of its chunk byte for byte.
    void ExpectCutsGiveBackTheSources(const std::vector<TFileRow>& rows) const
    {
        const std::vector<TCut> cuts = Cuts(Text());
        // ASSERT leaves this helper only, not the calling test; it stops the loop below from
        // indexing rows that have no cut.
        ASSERT_EQ(cuts.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string chunk = Chunk(cuts[i].Chunk);
            // Checked before substr, which would quietly shorten a cut that runs past the end of
            // the chunk and throw for an offset beyond it.
            ASSERT_LE(cuts[i].Offset + cuts[i].Length, static_cast<std::int64_t>(chunk.size()));
            // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not the raw
            // bytes of both sides.
            EXPECT_TRUE(chunk.substr(cuts[i].Offset, cuts[i].Length) == sources.at(rows[i].Name))
                << rows[i].Name;
        }
    }

    TTempDir src;
    TTempDir out;
    TRecordingHost host;
    std::map<std::string, std::string> sources;
};

// With size 1 the limit is 1024 bytes: 600 fits chunk 1, 600 + 500 = 1100 does not, so b.lbm opens
// chunk 2 at offset 0 and c.png follows it at 500, ending at 800.
TEST_F(PackRunTest, WorkedExampleInRealFiles)
{
    const std::vector<TFileRow> rows = {Source("a.lbm", Pattern(600, 1)), Source("b.lbm", Pattern(500, 2)),
                                        Source("c.png", Pattern(300, 3))};
    const TRunSummary summary = Run(rows, "1");

    EXPECT_EQ(Chunk(1), sources["a.lbm"]);
    EXPECT_EQ(Chunk(2), sources["b.lbm"] + sources["c.png"]);
    EXPECT_FALSE(Exists(out / "MixImage_3.dat"));
    const std::string text = Text();
    // Three declarations of 13 bytes each, line end included, and a blank line of 2 make 41; the
    // last 3 bytes show that the stream declaration comes next.
    EXPECT_EQ(text.substr(0, 44), "Image imga;\r\nImage imgb;\r\nImage imgc;\r\n\r\nInp");
    // Chunk 1's array is let go before chunk 2 is read, and the new array is as long as the packed
    // chunk, 500 + 300 = 800, not as long as the limit.
    EXPECT_NE(text.find("\timga = Image.createImage(ByteImage_1, 0, 600);\r\n"
                        "\tByteImage_1 = null;\r\n"
                        "\r\n"
                        "\tis = getClass().getResourceAsStream(\"/MixImage_2.dat\");\r\n"
                        "\tbyte[] ByteImage_2 = new byte[800];\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\tbyte[] ByteImage_1 = new byte[600];\r\n"), std::string::npos);
    EXPECT_NE(text.find("\timgc = Image.createImage(ByteImage_2, 500, 300);\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 7), "{}\r\n}\r\n");
    // Matches a line feed with some other character than a carriage return before it.
    EXPECT_EQ(std::regex_search(text, std::regex("[^\r]\n")), false) << "every line ends in CR LF";
    ExpectCutsGiveBackTheSources(rows);

    // No Confirm entry appears because the output folder was empty, so there was nothing to ask
    // about.
    EXPECT_EQ(host.Log, (std::vector<std::string>{"StartRun", "BeginFile", "BeginFile", "BeginFile",
                                                  "FinishRun(filled)"}));
    // Integer division rounds down: 1 * 100 / 3 is 33 and 2 * 100 / 3 is 66; the last row gives
    // exactly 100.
    EXPECT_EQ(host.Progress, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(summary.Files, 3);
    EXPECT_EQ(summary.Chunks, 2);
    EXPECT_EQ(summary.Bytes, 1400);
    EXPECT_FALSE(summary.Refused);
}

TEST_F(PackRunTest, ChunkRuleIsStrictlyLess)
{
    struct Case {
        const char* size;
        std::vector<std::size_t> lengths;
        std::vector<std::string> expected; // "chunk:offset:length" per file
    };
    // The "$1" row shows that the size text may be hexadecimal with a dollar sign: it reads as 1,
    // so 1024 bytes fill chunk 1 exactly and the next byte goes to chunk 2.
    const Case cases[] = {
        // A total exactly at the limit stays; one byte more opens the next chunk.
        {"1", {1000, 24, 1}, {"1:0:1000", "1:1000:24", "2:0:1"}},
        // A first file over the limit leaves chunk 1 empty.
        {"1", {1025, 10}, {"2:0:1025", "3:0:10"}},
        // Size 0: any total above 0 opens a chunk, so only an empty first file stays in chunk 1.
        {"0", {0, 10, 20, 0}, {"1:0:0", "2:0:10", "3:0:20", "4:0:0"}},
        // Limits are 64-bit: 3000000 KB would be negative in 32 bits.
        {"3000000", {10, 10}, {"1:0:10", "1:10:10"}},
        {"2147483647", {10, 10}, {"1:0:10", "1:10:10"}},
        // A negative size: even an empty file is over the limit.
        {"-1", {0, 5}, {"2:0:0", "3:0:5"}},
        {"$1", {1024, 1}, {"1:0:1024", "2:0:1"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the chunks and text of the case before from raising
        // overwrite questions. It serves as source and output folder at once, which works because
        // the f<i>.png names never meet an output name.
        TTempDir folder;
        std::vector<TFileRow> rows;
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".png";
            // The index goes into the pattern so that the check at the end can rebuild the same
            // bytes from the case alone, without a map.
            WriteFile(folder / name, Pattern(c.lengths[i], static_cast<unsigned>(i)));
            rows.push_back({name, "", "", folder.Path()});
        }
        TRecordingHost fresh;
        TPackRun().Execute(rows, folder.Path(), c.size, fresh);
        std::vector<std::string> placed;
        for (const TCut& cut : Cuts(ReadFile(folder / "MixImageText.txt")))
            placed.push_back(std::to_string(cut.Chunk) + ":" + std::to_string(cut.Offset) + ":" +
                             std::to_string(cut.Length));
        EXPECT_EQ(placed, c.expected) << "size " << c.size;
        const std::vector<TCut> cuts = Cuts(ReadFile(folder / "MixImageText.txt"));
        // Bounded by both counts, so a wrong number of cuts is reported by the comparison above
        // and does not index past the rows here.
        for (std::size_t i = 0; i < cuts.size() && i < rows.size(); ++i)
            EXPECT_EQ(ReadFile(folder / ("MixImage_" + std::to_string(cuts[i].Chunk) + ".dat"))
                          .substr(cuts[i].Offset, cuts[i].Length),
                      Pattern(c.lengths[i], static_cast<unsigned>(i)))
                << "size " << c.size << " file " << i;
    }
}

// An empty list is warned about but still runs to its end. The size text is no number on purpose:
// with no rows the limit is taken as 0 and the text is never converted, so nothing throws.
TEST_F(PackRunTest, EmptyListWarnsAndWritesAnEmptyLoader)
{
    const TRunSummary summary = Run({}, "not a number");
    EXPECT_EQ(host.Log, (std::vector<std::string>{"Warning[ 주의]믹싱될 파일을 선택해 주십시오", "StartRun",
                                                  "FinishRun(empty)"}));
    // Prepare creates the first chunk before any row is looked at, so the file is there with no
    // bytes in it.
    EXPECT_EQ(Chunk(1), "");
    const std::string text = Text();
    // The blank line that ends the declarations comes first, as there are none: 2 bytes, then 22
    // of declaration and 2 of line end.
    EXPECT_EQ(text.substr(0, 26), "\r\nInputStream is = null;\r\n");
    EXPECT_NE(text.find("\r\n\tByteImage_1 = null;\r\n}catch"), std::string::npos);
    EXPECT_TRUE(Cuts(text).empty());
    EXPECT_EQ(summary.Files, 0);
}

// Goes through no, yes then no, a bad size, and yes twice, each from the same two old files. The
// chunk is asked about before the text, and neither file may change until both answers are yes.
TEST_F(PackRunTest, OverwriteQuestions)
{
    const std::vector<TFileRow> rows = {Source("a.png", "new")};
    const std::string chunkPath = out / "MixImage_1.dat";
    const std::string textPath = out / "MixImageText.txt";
    const std::string question = "이미 파일이 존재합니다.\n" + chunkPath + "을/를 \n덮어씌우시겠습니까?";
    const auto reset = [&] {
        WriteFile(chunkPath, "old chunk");
        WriteFile(textPath, "old text");
        // A whole new host drops the log and the answers of the step before, so answers must be
        // set after reset, not ahead of it.
        host = TRecordingHost();
    };

    reset();
    // No answers are queued here, and the host then declines. The log ends at the first question:
    // after a no the second is not asked, and a refused run reports neither FinishRun nor
    // RunFailed.
    EXPECT_TRUE(Run(rows, "50").Refused);
    EXPECT_EQ(host.Log, (std::vector<std::string>{"StartRun", "Confirm:" + question}));
    EXPECT_EQ(ReadFile(chunkPath), "old chunk");
    EXPECT_EQ(ReadFile(textPath), "old text");

    reset();
    host.Answers = {true, false};
    EXPECT_TRUE(Run(rows, "50").Refused);
    EXPECT_EQ(host.Log.back(),
              "Confirm:이미 파일이 존재합니다.\n" + textPath + "을/를 \n덮어씌우시겠습니까?");
    EXPECT_EQ(ReadFile(chunkPath), "old chunk") << "nothing goes before both answers are yes";
    EXPECT_EQ(ReadFile(textPath), "old text");

    // A size that is no number fails before any question or change.
    reset();
    // Both answers are ready, so the missing Confirm entries below prove that the size failed
    // first and not that a question was declined.
    host.Answers = {true, true};
    // The second character is the letter O, not a zero. The limit is converted while the run
    // object is built, after StartRun and before Prepare.
    EXPECT_THROW(Run(rows, "5O"), TGlimpakError);
    EXPECT_EQ(host.Log, (std::vector<std::string>{"StartRun", "RunFailed"}));
    EXPECT_EQ(ReadFile(chunkPath), "old chunk");
    EXPECT_EQ(ReadFile(textPath), "old text");

    reset();
    host.Answers = {true, true};
    EXPECT_FALSE(Run(rows, "50").Refused);
    EXPECT_EQ(ReadFile(chunkPath), "new");
    EXPECT_EQ(Cuts(ReadFile(textPath)).size(), 1u);
    EXPECT_EQ(host.Log.back(), "FinishRun(filled)");
}

// A class goes into its package's folder of the source tree, which runs that
// write other classes may hold at the same time; the old class is asked
// about, then replaced there with no copy set aside where javac would find it.
TEST_F(PackRunTest, ClassGoesIntoItsPackageFolderAlongsideOtherRuns)
{
    const std::vector<TFileRow> rows = {Source("a.lbm", "aaa")};
    TTempDir java;
    const std::string package = JoinPath(java.Path(), "game");
    std::filesystem::create_directory(FsPath(package));
    WriteFile(JoinPath(package, "Sprites.java"), "old");
    // Held, and locked, as firmly as any run holds a folder: the class's run
    // does not wait for it.
    const TOutputFolder otherRun(package);
    // One answer is enough: the output folder is empty, so only the old class is asked about.
    host.Answers = {true};

    const TRunSummary summary = TPackRun().Execute(rows, out.Path(), "50", host,
                                                   {"game.Sprites", "/", java.Path()});
    EXPECT_EQ(summary.Files, 1);
    // Entry 0 is StartRun, so the question is the second entry.
    EXPECT_EQ(host.Log[1], "Confirm:이미 파일이 존재합니다.\n" + JoinPath(package, "Sprites.java") +
                               "을/를 \n덮어씌우시겠습니까?");
    EXPECT_NE(ReadFile(JoinPath(package, "Sprites.java")).find("package game;"), std::string::npos);
    const auto names = [](const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& [name, bytes] : Listing(folder))
            found.push_back(name);
        return found;
    };
    // Neither the part file nor the old class under its set-aside name may remain, even while the
    // other holder still has the folder open.
    EXPECT_EQ(names(package), (std::vector<std::string>{"Sprites.java"}));
    // The class takes the place of MixImageText.txt, so the output folder gets the chunk alone.
    EXPECT_EQ(names(out.Path()), (std::vector<std::string>{"MixImage_1.dat"}));
}

TEST_F(PackRunTest, LaterChunksAreReplacedSilentlyAndStaleOnesStay)
{
    WriteFile(out / "MixImage_2.dat", "from an earlier run");
    WriteFile(out / "MixImage_3.dat", "stale");
    const std::vector<TFileRow> rows = {Source("a.png", Pattern(2000, 1)), Source("b.png", Pattern(2000, 2))};
    // The limit is 2048 bytes, so 2000 + 2000 puts each file in its own chunk. Chunk 2 is replaced
    // without a question; chunk 3 is past the run's last chunk and is left alone.
    Run(rows, "2");
    EXPECT_TRUE(Chunk(2) == sources["b.png"]);
    EXPECT_EQ(Chunk(3), "stale");
    // A search from the back limited to position 0 finds the word only at the very start of an
    // entry, so this is a prefix test.
    for (const std::string& entry : host.Log)
        EXPECT_NE(entry.rfind("Confirm", 0), 0u) << entry;
}

TEST_F(PackRunTest, CancelTakesEffectAfterTheFileInHand)
{
    std::vector<TFileRow> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(Source("f" + std::to_string(i) + ".png", Pattern(100, i)));
    // KeepRunning is asked between rows, so a cancel during the second file lets that file be
    // packed whole. The text is then finished for 2 * 100 = 200 bytes, and the run ends as a
    // completed one, not as a failed one.
    host.CancelAtFile = 2;
    const TRunSummary summary = Run(rows, "50");

    EXPECT_EQ(Chunk(1), sources["f0.png"] + sources["f1.png"]);
    ExpectCutsGiveBackTheSources({rows[0], rows[1]});
    EXPECT_NE(Text().find("\tbyte[] ByteImage_1 = new byte[200];\r\n"), std::string::npos);
    // Progress counts against all five rows, so it stops at 2 * 100 / 5 = 40.
    EXPECT_EQ(host.Progress, (std::vector<int>{20, 40}));
    EXPECT_EQ(host.Log.back(), "FinishRun(filled)");
    EXPECT_EQ(summary.Files, 2);
}

TEST_F(PackRunTest, NamesAreBytesAndPackedFromTheRightFile)
{
    const std::vector<TFileRow> rows = {Source("\xea\xb0\x80\xeb\x82\x98.png", "korean"),
                                        Source("\xff\xfe.png", "not utf-8"),
                                        Source("-x \"q\" \\.png", "odd")};
    Run(rows, "50");
    const std::string text = Text();
    // Names go into the text byte for byte without ".png": bytes that are no valid UTF-8, quotes
    // and backslashes are neither converted nor escaped, even where the result is no Java
    // identifier.
    const std::string declarations = "Image img\xea\xb0\x80\xeb\x82\x98;\r\nImage img\xff\xfe;\r\n"
                                     "Image img-x \"q\" \\;\r\n\r\n";
    EXPECT_EQ(text.substr(0, declarations.size()), declarations);
    ExpectCutsGiveBackTheSources(rows);
}

// A loader text many times the size of the run's write buffer, with line
// feeds inside names too, is the composed text with every line feed made
// CR LF, byte for byte.
TEST_F(PackRunTest, ALongLoaderTextIsWrittenWhole)
{
    std::vector<TFileRow> rows;
    // The expected text is built by the same calls a run makes: one-byte files stand at offsets 0
    // to 2999 of chunk 1, far below the limit of 51200 bytes.
    TLoaderText expected;
    expected.Begin();
    for (int i = 0; i < 3000; ++i) {
        char name[64];
        // The name part alternates in length so that lines differ in size; the longest name has 22
        // characters and fits the buffer.
        std::snprintf(name, sizeof name, "sprite_%05d_%s\n.png", i, i % 7 ? "walk" : "x");
        rows.push_back(Source(name, "b"));
        expected.AppendImage(name, 1, i, 1);
    }
    expected.Finish(1, 3000);
    Run(rows, "50");
    std::string crlf;
    for (const char c : expected.Compose()) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // Guards the test itself: with a text of 262144 bytes or less it would no longer show that
    // long texts survive buffering.
    ASSERT_GT(crlf.size(), 4u << 16);
    EXPECT_TRUE(Text() == crlf);
}

TEST_F(PackRunTest, FailuresCarryTheExactMessage)
{
    const TFileRow good = Source("good.png", "good");
    // Runs one failing case and checks what holds for each of them: message and reason, sources
    // untouched, one RunFailed as the last entry, and no loader text, finished or partial. Another
    // exception type is not caught here and fails the test.
    const auto expectFailure = [&](const std::vector<TFileRow>& rows, const std::string& folder,
                                   const std::string& size, const std::string& message,
                                   const std::string& reason) {
        TRecordingHost fresh;
        // Taken anew for each call, because the cases below add sources to the folder between
        // calls.
        const TListing before = StampedListing(src.Path());
        try {
            TPackRun().Execute(rows, folder, size, fresh);
            ADD_FAILURE() << "no failure for " << message;
        } catch (const TGlimpakError& e) {
            EXPECT_EQ(std::string(e.what()), message);
            EXPECT_EQ(e.Reason(), reason) << message;
        }
        EXPECT_FALSE(fresh.Finished()) << "a failed run never reports completion";
        EXPECT_EQ(StampedListing(src.Path()), before) << "a source was touched";
        EXPECT_EQ(fresh.Log.back(), "RunFailed") << "the host hears of the failure: " << message;
        EXPECT_EQ(std::count(fresh.Log.begin(), fresh.Log.end(), "RunFailed"), 1);
        // Asks for a regular file without following links, not for mere existence: one case below
        // puts a folder under this very name, and that folder has to stay.
        EXPECT_FALSE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(folder + "/MixImageText.txt")))
            << "no loader text claims a failed run: " << message;
        EXPECT_FALSE(Exists(JoinPath(folder, ".MixImageText.txt.part"))) << message;
    };

    TTempDir badSize;
    expectFailure({good}, badSize.Path(), "5O", "'5O' is not a valid integer value", "");
    EXPECT_FALSE(Exists(badSize / "MixImage_1.dat")) << "the size is read before anything is written";

    TTempDir missingSource;
    const TFileRow missing{"missing.png", "", "", src.Path()};
    // The folder holds no earlier output, so the sources are not opened ahead of the run and the
    // missing one is met only at the second row. The first file is flushed to chunk 1 on the way
    // out, and the third row is never reached, hence "good" once.
    expectFailure({good, missing, good}, missingSource.Path(), "50",
                  "Cannot open file " + (src / "missing.png"), "No such file or directory");
    EXPECT_EQ(ReadFile(missingSource / "MixImage_1.dat"), "good") << "what was written before stays, no more";

    TTempDir folderSource;
    const TFileRow folder{"sub.png", "", "", src.Path()};
    ASSERT_EQ(mkdir((src / "sub.png").c_str(), 0755), 0);
    expectFailure({folder}, folderSource.Path(), "50", "Cannot open file " + (src / "sub.png"),
                  "Is a directory");

    // The output folder does not exist, yet the message names the first chunk file in it, not the
    // folder.
    expectFailure({good}, out / "nowhere", "50", "Cannot create file " + (out / "nowhere/MixImage_1.dat"),
                  "No such file or directory");

    TTempDir blocked;
    ASSERT_EQ(mkdir((blocked / "MixImageText.txt").c_str(), 0755), 0);
    expectFailure({good}, blocked.Path(), "50", "Cannot create file " + (blocked / "MixImageText.txt"),
                  "Is a directory");

    // A later chunk is never written through a link.
    TTempDir linked;
    // Writing through this link would fail for lack of space, so the reason "File exists" proves
    // that the link itself was refused; the last check shows that it is still in place.
    ASSERT_EQ(symlink("/dev/full", (linked / "MixImage_2.dat").c_str()), 0);
    // 4 + 2000 bytes exceed the limit of 1024, which closes chunk 1 complete before chunk 2 is
    // tried.
    const TFileRow big = Source("big.png", Pattern(2000, 9));
    expectFailure({good, big}, linked.Path(), "1", "Cannot create file " + (linked / "MixImage_2.dat"),
                  "File exists");
    EXPECT_EQ(ReadFile(linked / "MixImage_1.dat"), "good");
    EXPECT_EQ(std::filesystem::read_symlink(linked / "MixImage_2.dat"), "/dev/full");
}

} // namespace

namespace {

// A file larger than the chunk size is packed all the same, into a chunk of
// its own, and the host hears of it as the run packs it.
TEST_F(PackRunTest, AFileLargerThanTheChunkSizeIsNoticed)
{
    // 300 + 1500 opens chunk 2 and 1500 + 1024 opens chunk 3. The third file is exactly as large
    // as the limit and must not be noticed, so one notice is expected.
    const std::vector<TFileRow> rows = {Source("a.lbm", Pattern(300, 1)), Source("b.lbm", Pattern(1500, 2)),
                                        Source("c.lbm", Pattern(1024, 3))};
    Run(rows, "1");
    ASSERT_EQ(host.Noticed.size(), 1u);
    // Compares only the beginning of the notice, so words after the two sizes may change freely.
    EXPECT_EQ(host.Noticed[0].rfind(JoinPath(src.Path(), "b.lbm") +
                                        ": is 1500 bytes, more than the chunk size of "
                                        "1024 bytes",
                                    0),
              0u);
    EXPECT_EQ(Chunk(2), sources["b.lbm"]);
    ExpectCutsGiveBackTheSources(rows);
}

} // namespace

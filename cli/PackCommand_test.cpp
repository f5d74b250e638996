// glimpak-pack driven as a build script drives it: the real program, real
// files in temporary folders, standard input from /dev/null or a terminal.
#include "testsupport/ProgramRun.h"

#include "core/FileLists.h"
#include "testsupport/FolderState.h"
#include "testsupport/NullHost.h"
#include "core/FolderScan.h"
#include "core/PackRun.h"
#include "core/Path.h"
#include "testsupport/TestSupport.h"
#include "core/Version.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace {

// Missing parents are made too, so pngs/folder.lbm also creates pngs. A folder that already exists
// is no error, which the loops that remake "out" count on. A real failure throws and fails the
// test.
void MakeFolder(const std::string& path)
{
    std::filesystem::create_directories(FsPath(path));
}

// Runs glimpak-pack inside the folder work and checks its exit status, its messages and the bytes
// it leaves. Where the output has to equal the window's, the expected files come from
// WindowOutput, which drives the core classes in the test's own process, so no packed sample needs
// to be stored. The statuses expected below are 0 for success, 1 for no rows, 2 for bad usage, 3
// for existing output kept and 128 plus the signal number for an interruption.
class PackCommandTest : public ::testing::Test {
protected:
    // A derived fixture that overrides SetUp must call this one first, as PackOnTerminalTest does,
    // or its tests run without the pinned locale.
    void SetUp() override { PinLocale("ko_KR.UTF-8"); }

    // What the window writes after its folder list showed each folder in turn
    // (or the file's folder, for a file) and Add All moved its rows over.
    TListing WindowOutput(const std::vector<std::string>& absoluteSources, TImageType type,
                          const std::string& size)
    {
        // Current is refilled for each source, while Mix gathers the rows across the loop. The
        // order of absoluteSources is therefore the order of packing and has to match the order on
        // the command line being checked.
        TFileLists lists;
        for (const std::string& source : absoluteSources) {
            // Without this, the next folder's rows would join whatever the previous source left in
            // the list.
            lists.Current.Clear();
            if (std::filesystem::is_directory(FsPath(source))) {
                ScanFolder(source, type, lists.Current);
            } else {
                const std::filesystem::path path = FsPath(source);
                // A single file bypasses ScanFolder, so the type is not applied to it: logo.gif
                // gets in although the test asks for itLbm. The two middle fields stay empty; the
                // name and the folder are what locate the file.
                lists.Current.Add(TFileRow{Utf8(path.filename()), "", "", Utf8(path.parent_path())});
            }
            lists.SelectAll(&lists.Current);
            lists.AddSelectedToMix(&lists.Current);
        }
        // A folder of its own keeps this output apart from the program's. The listing returned
        // below is built before out is destroyed at the end of the function.
        TTempDir out;
        TNullHost host;
        TPackRun().Execute(lists.Mix.Rows(), out.Path(), size, host);
        return Listing(out.Path());
    }

    // A folder of sources whose sizes put them in several chunks of 1 KB.
    void MakeImages(const std::string& folder)
    {
        // With the type lbm, four files count: A.lbm (600), b.lbm (700), c.LBM (300) and 가.lbm
        // (1500), 3100 bytes together. At 1 KB they make three chunks: 600, then 700 + 300 = 1000,
        // then 1500 alone. The totals expected in the tests below rest on these sizes, so a change
        // here changes them too.
        MakeFolder(folder);
        WriteFile(JoinPath(folder, "b.lbm"), Pattern(700, 1));
        WriteFile(JoinPath(folder, "A.lbm"), Pattern(600, 2));
        WriteFile(JoinPath(folder, "가.lbm"), Pattern(1500, 3));
        // The capital extension checks that the type is matched without regard to case.
        WriteFile(JoinPath(folder, "c.LBM"), Pattern(300, 4));
        WriteFile(JoinPath(folder, "d.png"), Pattern(200, 5));
        // A folder whose name ends in .lbm must not be taken for a file, and e.lbm inside it must
        // not be found, since subfolders are not searched. Either mistake would raise the count of
        // four files.
        MakeFolder(JoinPath(folder, "sub.lbm"));
        WriteFile(JoinPath(JoinPath(folder, "sub.lbm"), "e.lbm"), Pattern(100, 6));
    }

    // GoogleTest makes a new fixture object for each test, so each starts with its own folder and
    // sees nothing of another test's output.
    TTempDir work;
};

TEST_F(PackCommandTest, PacksFoldersAndFilesAsTheWindowDoes)
{
    MakeImages(work / "images");
    MakeFolder(work / "extra");
    WriteFile(JoinPath(work / "extra", "logo.gif"), Pattern(900, 7)); // a file is taken whatever its type
    MakeFolder(work / "out");

    // The sources are relative, one has a trailing slash, and an option stands between them. None
    // of this may change the result, which is compared below with absolute paths given to
    // WindowOutput.
    const TProgramResult run = RunPack({"--size", "1", "images/", "--out=out", "extra/logo.gif"},
                                       work.Path());

    EXPECT_EQ(run.Status, 0) << run.Err;
    // 가.lbm gives the text a name that is not ASCII.
    // 가.lbm, larger than the chunk size, is heard of as it is packed.
    EXPECT_EQ(run.Err,
              "glimpak-pack: warning: " + JoinPath(work / "images", "가.lbm") +
                  ": is 1500 bytes, more than the chunk size of 1024 bytes: it gets a chunk to itself, "
                  "and the phone needs an array that large to load it\n"
                  "glimpak-pack: warning: MixImageText.txt declares names that are not ASCII: "
                  "compile it with 'javac -encoding UTF-8'\n");
    // Same sources in the same order, folder first and then the file, with the chunk size as the
    // text "1", just as the option receives it.
    const TListing window = WindowOutput({work / "images", JoinPath(work / "extra", "logo.gif")}, itLbm, "1");
    EXPECT_EQ(Listing(work / "out"), window);
    // The chunks hold 600, 1000, 1500 and 900 bytes: logo.gif cannot join 가.lbm's chunk, which is
    // already over the limit. Checking the number guards against two listings that agree because
    // both are empty.
    EXPECT_EQ(window.size(), 5u) << "four chunks and the loader text";
    EXPECT_EQ(WithoutCostLine(run.Out),
              "packed 5 files into 4 chunks, 4000 bytes, in " + work / "out" + "\n");
}

TEST_F(PackCommandTest, TakenNameIsSkippedWithAWarningNamingBothFiles)
{
    // The two x.lbm files differ in length and content, so the packed bytes show which one was
    // kept.
    MakeFolder(work / "first");
    MakeFolder(work / "second");
    WriteFile(JoinPath(work / "first", "x.lbm"), Pattern(10, 1));
    WriteFile(JoinPath(work / "second", "x.lbm"), Pattern(20, 2));
    WriteFile(JoinPath(work / "second", "y.lbm"), Pattern(30, 3));

    // No --out: the current folder. A relative folder keeps its text behind
    // the current folder's.
    const TProgramResult run = RunPack({work / "first", "../second"}, work / "first");

    // A skipped file is a warning and not a failure, so the status stays 0.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "glimpak-pack: warning: skipping " +
                           JoinPath(JoinPath(work / "first", "../second"), "x.lbm") +
                           ": the name is already taken by " + JoinPath(work / "first", "x.lbm") + "\n");
    // The first x.lbm gives 10 bytes and y.lbm 30, joined with nothing between them. The 20 bytes
    // of the second x.lbm are absent, and the output lies in first because that was the current
    // folder.
    EXPECT_EQ(ReadFile(JoinPath(work / "first", "MixImage_1.dat")), Pattern(10, 1) + Pattern(30, 3));
}

TEST_F(PackCommandTest, JavaWarningsLeaveTheOutputAlone)
{
#ifdef _WIN32
    GTEST_SKIP() << "a name with the byte 0xFF cannot be made on Windows";
#endif
    MakeFolder(work / "src");
    MakeFolder(work / "out");
    // Each name stands for one case: two files that differ in extension alone, a hyphen, Hangul
    // and a byte that is not valid UTF-8. The escape \xff ends at the dot, which is no hex digit.
    for (const char* name : {"hero.lbm", "hero.png", "sky-1.png", "하늘.png", "bad\xff.lbm"})
        WriteFile(work / (std::string("src/") + name), PngHead(4, 4) + Pattern(50, 1));

    const TProgramResult run = RunPack({"--type", "both", "--out", "out", "src"}, work.Path());

    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string src = work / "src";
    // The warnings follow the order of the rows, and of the two hero files the later row is named
    // first. The hyphen and the stray byte make invalid identifiers, while 하늘 is a valid one and
    // causes just the closing note about encoding. The folder was given as src, but the messages
    // show its full path.
    EXPECT_EQ(run.Err, "glimpak-pack: warning: " + src +
                           "/bad\xff.lbm: 'imgbad\xff' is not a valid Java identifier\n"
                           "glimpak-pack: warning: " +
                           src + "/hero.png and " + src +
                           "/hero.lbm both declare 'imghero'\n"
                           "glimpak-pack: warning: " +
                           src +
                           "/sky-1.png: 'imgsky-1' is not a valid Java identifier\n"
                           "glimpak-pack: warning: MixImageText.txt declares names that are not ASCII: "
                           "compile it with 'javac -encoding UTF-8'\n");
    // Equal to the window's files even though four warnings were printed. "50" is the chunk size
    // in kilobytes that the program uses when --size is not given.
    EXPECT_EQ(Listing(work / "out"), WindowOutput({src}, itLbmPng, "50"));
}

TEST_F(PackCommandTest, QuietPrintsNothingButErrors)
{
    MakeFolder(work / "src");
    // The hyphen would bring the warning about an invalid Java identifier, so the empty output
    // below shows that --quiet holds back warnings as well as the summary.
    WriteFile(JoinPath(work / "src", "a-b.lbm"), Pattern(50, 1));

    const TProgramResult packed = RunPack({"--quiet", "src"}, work.Path());
    EXPECT_EQ(packed.Status, 0);
    EXPECT_EQ(packed.Out + packed.Err, "");

    const TProgramResult failed = RunPack({"--quiet", "--size", "big", "src"}, work.Path());
    EXPECT_EQ(failed.Status, 2);
    // Just the first line is compared, because a usage error is followed by a second line that
    // points to --help.
    EXPECT_EQ(failed.Err.substr(0, failed.Err.find('\n')),
              "glimpak-pack: invalid chunk size 'big' for option '--size' (a whole number of "
              "kilobytes, at least 1)");
}

TEST_F(PackCommandTest, NoRowsIsAFailureThatWritesNothing)
{
    // This folder has the extension being looked for but is not a file, so pngs still counts as
    // holding no .lbm files. The missing parent pngs is made along with it.
    MakeFolder(JoinPath(work / "pngs", "folder.lbm"));
    WriteFile(JoinPath(work / "pngs", "title.png"), Pattern(50, 1));
    // Counted with title.png in the "2 .png files" of the message, so the hint ignores the case of
    // the extension too.
    WriteFile(JoinPath(work / "pngs", "hero.PNG"), Pattern(50, 2));
    MakeFolder(work / "lbms");
    WriteFile(JoinPath(work / "lbms", "tile.lbm"), Pattern(50, 3));
    MakeFolder(work / "empty");
    MakeFolder(work / "out");

    // Where the folder holds files of the other type, the message says so.
    const struct {
        // The arguments are added after "--out out". One searched folder is named in the message,
        // several become "the folders given", and with nothing of the other type, or with -t both,
        // no hint is added.
        std::vector<std::string> Arguments;
        std::string Explanation;
    } cases[] = {
        {{"pngs"}, "no files to pack: no .lbm files in pngs, but 2 .png files: try -t png"},
        {{"-t", "png", "lbms"}, "no files to pack: no .png files in lbms, but 1 .lbm file: try -t lbm"},
        {{"-t", "png", "lbms", "empty"},
         "no files to pack: no .png files in the folders given, but 1 .lbm file: try -t lbm"},
        {{"empty"}, "no files to pack"},
        {{"-t", "both", "empty"}, "no files to pack"},
    };
    for (const auto& [arguments, explanation] : cases) {
        SCOPED_TRACE(explanation);
        std::vector<std::string> command = {"--out", "out"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const TProgramResult run = RunPack(command, work.Path());
        EXPECT_EQ(run.Status, 1);
        // The window's own Korean message comes first, and the explanation follows on a line of
        // its own with the same prefix.
        EXPECT_EQ(run.Err,
                  "glimpak-pack: 믹싱될 파일을 선택해 주십시오\nglimpak-pack: " + explanation + "\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(Listing(work / "out").empty());
    }
}

TEST_F(PackCommandTest, BadSizeIsRefusedBeforeAnythingIsWritten)
{
    MakeImages(work / "images");
    // These are refused because they are empty, have something after the digits ("5x", " 1 ",
    // "1.5"), have a prefix without digits ("0x"), are below 1, or are too large: 99999999999 is
    // far beyond the 32-bit limit of 2147483647.
    for (const std::string size : {"", "5x", " 1 ", "0x", "99999999999", "1.5", "0", "-5"}) {
        SCOPED_TRACE("size [" + size + "]");
        MakeFolder(work / "out");
        for (const std::string option : {"--size", "-s"}) {
            const TProgramResult run = RunPack({option, size, "--out", "out", "images"}, work.Path());
            EXPECT_EQ(run.Status, 2);
            // The message says '--size' even when the short -s was typed, and quotes the value
            // unchanged, blanks included.
            EXPECT_EQ(run.Err, "glimpak-pack: invalid chunk size '" + size +
                                   "' for option '--size' (a whole number of kilobytes, at least 1)\n"
                                   "Try 'glimpak-pack --help' for more information.\n");
        }
        // The sources are good, so an empty folder shows that the size is checked before any
        // output is started.
        EXPECT_TRUE(Listing(work / "out").empty());
    }
    // The size field's other spellings are whole numbers.
    for (const std::string size : {"  2", "$2", "0x2", "x2", "+2"}) {
        SCOPED_TRACE("size [" + size + "]");
        // The output of the previous spelling has to go, or the program would find existing files,
        // have no terminal to ask on, and end with status 3.
        std::filesystem::remove_all(FsPath(work / "out"));
        MakeFolder(work / "out");
        const TProgramResult run = RunPack({"--size", size, "--out", "out", "images"}, work.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Each spelling must mean 2 KB, or 2048 bytes: A, b and c fit one chunk with 1600 bytes,
        // and 가.lbm with 1500 goes to a second. A leading blank is accepted here, though the
        // trailing one in " 1 " was not.
        EXPECT_EQ(Listing(work / "out"), WindowOutput({work / "images"}, itLbm, "2"));
    }
}

TEST_F(PackCommandTest, BadUsageExitsWithTwoAndWritesNothing)
{
    // Most cases name this valid folder, so that the fault under test is the one reported and not
    // a missing source.
    MakeImages(work / "images");
    MakeFolder(work / "out");
#ifndef _WIN32
    MakeFolder(work / "new\nline");
    // The file has to exist, or the case would end with "cannot access" before the depfile check
    // is reached.
    WriteFile(JoinPath(work / "new\nline", "a.lbm"), "x");
#endif
    // Each case pairs the arguments with the text expected after the program's name on the first
    // line. An exact name wins over a longer one that starts the same way: --depfile=d is accepted
    // although --depfile-target exists, while --de fits both and is refused.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus", "images"}, "unrecognized option '--bogus'"},
        {{"--type", "gif", "images"}, "invalid type 'gif' (choose lbm, png or both)"},
        {{"images", "--size"}, "option '--size' requires an argument"},
        {{"--yes=no", "images"}, "option '--yes' doesn't allow an argument"},
        {{"--out", "out"}, "no SOURCE given"},
        {{"images", "missing"}, "cannot access 'missing': " + std::string(std::strerror(ENOENT))},
        {{"images", NullDevice()}, "'" + NullDevice() + "' is neither a folder nor a plain file"},
        {{"images", "-s"}, "option '-s' requires an argument"},
        {{"-x", "images"}, "unrecognized option '-x'"},
        {{"--out=", "images"}, "option '--out' needs a name, not an empty text"},
        {{"-o", "", "images"}, "option '--out' needs a name, not an empty text"},
        {{"--manifest", "", "images"}, "option '--manifest' needs a name, not an empty text"},
        {{"--depfile=", "images"}, "option '--depfile' needs a name, not an empty text"},
        {{"--format=json", "images"}, "option '--format' only goes with '--plan'"},
        {{"--plan", "--format=xml", "images"}, "invalid format 'xml' (choose text or json)"},
        {{"--plan", "--manifest=m.json", "images"},
         "'--plan' writes nothing; it does not go with '--manifest'"},
        {{"--plan", "--depfile=d", "images"}, "'--plan' writes nothing; it does not go with '--depfile'"},
#ifndef _WIN32 // a name with a line feed cannot be made on Windows
        {{"--depfile=d", "images", "new\nline/a.lbm"},
         "cannot name 'new\\x0aline/a.lbm' in a depfile: ninja cannot read a control character in "
         "a name (--depfile)"},
#endif
        {{"--depfile=d", "--depfile-target=x;y", "images"},
         "cannot name 'x;y' in a depfile: ninja cannot read ';' in a name (--depfile)"},
        {{"--depfile-target=t", "images"}, "option '--depfile-target' only goes with '--depfile'"},
        {{"-0", "images"}, "option '-0' only goes with '--files-from'"},
        {{"--plan", "--list-outputs", "images"}, "'--plan' and '--list-outputs' do not go together"},
        {{"--order=random", "images"}, "invalid order 'random' (choose locale or bytes)"},
        {{"--files-from=missing"},
         "cannot read 'missing' (--files-from): " + std::string(std::strerror(ENOENT))},
        {{"--files-from=" + NullDevice()}, "no SOURCE given (--files-from " + NullDevice() + " lists none)"},
        {{"--files-from=" + NullDevice(), "--files-from", NullDevice()},
         "no SOURCE given (--files-from " + NullDevice() + " and --files-from " + NullDevice() +
             " list none)"},
        {{"--files-from=-", "--files-from=" + NullDevice(), "--files-from=-"},
         "option '--files-from=-' given twice: standard input is read only once"},
        // Abbreviations: one that fits one option is that option, as in getopt.
        {{"--s=5", "images"}, "option '--s' is ambiguous; possibilities: '--size' '--strict'"},
        {{"images", "--depfile-t"}, "option '--depfile-target' requires an argument"},
        {{"--de", "images"}, "option '--de' is ambiguous; possibilities: '--depfile' '--depfile-target'"},
        // The possibilities come in --help's order; an abbreviation of --help is no help.
        {{"--he", "images"}, "option '--he' is ambiguous; possibilities: '--heap-budget' '--help'"},
        {{"-s", "0", "images"},
         "invalid chunk size '0' for option '--size' (a whole number of kilobytes, at least 1)"},
        {{"--size=abc", "images"},
         "invalid chunk size 'abc' for option '--size' (a whole number of kilobytes, at least 1)"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        // These come first in every case, so that packing by mistake would fill the folder checked
        // below. A case with its own --out gives the option a second time, and its empty value is
        // still refused.
        std::vector<std::string> all = {"--out", "out"};
        all.insert(all.end(), args.begin(), args.end());
        const TProgramResult run = RunPack(all, work.Path());
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), "glimpak-pack: " + message);
        EXPECT_TRUE(Listing(work / "out").empty());
    }
}

TEST_F(PackCommandTest, HelpAndVersion)
{
    // No images folder is made in this test, and --bogus is no option. Status 0 and an empty Err
    // show that --help is answered without complaint about either.
    const TProgramResult help = RunPack({"images", "--help", "--bogus"}, work.Path());
    EXPECT_EQ(help.Status, 0);
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // text begins with the usage line.
    EXPECT_EQ(help.Out.rfind("Usage: glimpak-pack [OPTION]... SOURCE...\n", 0), 0u) << help.Out;
    EXPECT_EQ(help.Err, "");

    const TProgramResult version = RunPack({"--version"}, work.Path());
    EXPECT_EQ(version.Status, 0);
    // The GNU form: name and version, copyright, licence, warranty.
    EXPECT_EQ(version.Out, "glimpak-pack (GLIMPAK) " GLIMPAK_VERSION "\n"
                           "Copyright (C) 2026 The GLIMPAK authors.\n"
                           "License MIT: <https://opensource.org/licenses/MIT>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Old output in the folder, and what a build script without a terminal gets.
TEST_F(PackCommandTest, WithoutATerminalExistingOutputIsKeptUnlessYes)
{
    // The three rounds leave an old chunk, an old loader text, or both. One existing file of
    // either kind must be enough to stop the run.
    MakeImages(work / "images");
    const std::string chunk = JoinPath(work / "out", "MixImage_1.dat");
    const std::string text = JoinPath(work / "out", "MixImageText.txt");
    for (const std::vector<std::string>& old :
         {std::vector<std::string>{chunk}, std::vector<std::string>{text},
          std::vector<std::string>{chunk, text}}) {
        SCOPED_TRACE(old.back());
        std::filesystem::remove_all(FsPath(work / "out"));
        MakeFolder(work / "out");
        for (const std::string& path : old)
            WriteFile(path, "old");
        // Taken before the refused run, to show that it neither changed the old files nor added
        // new ones.
        const TListing before = Listing(work / "out");

        const TProgramResult refused = RunPack({"--out", "out", "images"}, work.Path());
        EXPECT_EQ(refused.Status, 3);
        EXPECT_EQ(Listing(work / "out"), before);
        EXPECT_EQ(refused.Out, "");
        // When both files exist the chunk is named, as it stands first in the list. The question's
        // line feeds become spaces here, and since one line already ends in a space, two stand
        // before the last words.
        EXPECT_EQ(refused.Err, "glimpak-pack: not replacing an existing file without a terminal to ask "
                               "on (--yes replaces it): 이미 파일이 존재합니다. " +
                                   old.front() + "을/를  덮어씌우시겠습니까?\n");

        const TProgramResult replaced = RunPack({"--yes", "--out", "out", "images"}, work.Path());
        EXPECT_EQ(replaced.Status, 0) << replaced.Err;
        // Compared with a fresh output, so no old content may remain. All 3100 bytes fit one chunk
        // at the default size.
        EXPECT_EQ(Listing(work / "out"), WindowOutput({work / "images"}, itLbm, "50"));
    }
}

// The same folders with both output files already there, and a pseudo-terminal on which the
// answers are typed. The program's normal output and its messages arrive together in Out, so the
// tests look for pieces of it instead of comparing the whole.
class PackOnTerminalTest : public PackCommandTest {
protected:
    void SetUp() override
    {
        PackCommandTest::SetUp();
#ifdef _WIN32
        // A skip in SetUp also keeps the test body from running, so the tests of this fixture need
        // no check of their own.
        GTEST_SKIP() << "the dialogue is typed on a POSIX pseudo-terminal, which a Windows test cannot open";
#endif
        MakeImages(work / "images");
        MakeFolder(work / "out");
        WriteFile(chunk, "old chunk");
        WriteFile(text, "old text");
    }

    // The prompt that must appear before an answer is typed. The path is the one shown on the
    // screen, which differs from the real one when the name holds control characters.
    std::string Question(const std::string& path) const
    {
        // The terminal turns each line feed into carriage return + line feed.
        return "이미 파일이 존재합니다.\r\n" + path + "을/를 \r\n덮어씌우시겠습니까?\r\n" +
               "Replace the existing file " + path + "? (y/n) ";
    }

    // These can use work because the base class is constructed before the members of this one.
    const std::string chunk = JoinPath(work / "out", "MixImage_1.dat");
    const std::string text = JoinPath(work / "out", "MixImageText.txt");
};

TEST_F(PackOnTerminalTest, NoKeepsBothFiles)
{
    // "maybe" is neither yes nor no, so the same question comes again. The "n" then ends the run,
    // and the loader text is not asked about.
    const TProgramResult run = RunPackOnTerminal({"--out", "out", "images"}, work.Path(),
                                                 {{Question(chunk), "maybe"}, {Question(chunk), "n"}});
    EXPECT_EQ(run.Status, 3) << run.Out;
    EXPECT_EQ(ReadFile(chunk), "old chunk");
    EXPECT_EQ(ReadFile(text), "old text");
}

// Both answers come before either file goes, as in the window.
TEST_F(PackOnTerminalTest, YesThenNoKeepsBothAsInTheWindow)
{
    // Had the chunk been removed at its own "y", the later "NO" would leave the folder with half
    // of the old output. Capitals are accepted in answers.
    const TProgramResult run = RunPackOnTerminal({"--out", "out", "images"}, work.Path(),
                                                 {{Question(chunk), "y"}, {Question(text), "NO"}});
    EXPECT_EQ(run.Status, 3) << run.Out;
    EXPECT_EQ(ReadFile(chunk), "old chunk");
    EXPECT_EQ(ReadFile(text), "old text");
}

TEST_F(PackOnTerminalTest, YesReplacesBothAndShowsProgress)
{
    const TProgramResult run = RunPackOnTerminal({"--size", "1", "--out", "out", "images"}, work.Path(),
                                                 {{Question(chunk), "yes"}, {Question(text), "Y"}});
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(Listing(work / "out"), WindowOutput({work / "images"}, itLbm, "1"));
    // The carriage return takes the bar back to the start of the line, so each state is drawn over
    // the last. This one is the final state, with all 30 marks, and the line ends after it.
    EXPECT_NE(run.Out.find("\r[" + std::string(30, '#') + "] 100%  4/4 files  3100 bytes\r\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("packed 4 files into 3 chunks, 3100 bytes, in " + work / "out"),
              std::string::npos);
}

// A folder named to set the terminal's colour is shown with its escape
// written out, in the question and in the summary; the files are its own.
TEST_F(PackOnTerminalTest, NamesCannotDriveTheTerminal)
{
    // The name holds a real escape byte; the hex escape ends at the bracket, which is no hex
    // digit.
    const std::string red = work / "red\x1b[31m";
    MakeFolder(red);
    WriteFile(JoinPath(red, "MixImage_1.dat"), "old chunk");
    // The doubled backslash makes this the visible text \x1b, four plain characters in place of
    // one control byte.
    const std::string shown = work / "red\\x1b[31m";

    const TProgramResult refused = RunPackOnTerminal({"--out", red, "images"}, work.Path(),
                                                     {{Question(shown + "/MixImage_1.dat"), "n"}});
    EXPECT_EQ(refused.Status, 3) << refused.Out;
    EXPECT_EQ(ReadFile(JoinPath(red, "MixImage_1.dat")), "old chunk");

    // The script of answers is empty: with --yes no question may come, although the old chunk is
    // still there.
    const TProgramResult packed = RunPackOnTerminal({"--yes", "--out", red, "images"}, work.Path(), {});
    EXPECT_EQ(packed.Status, 0) << packed.Out;
    EXPECT_NE(packed.Out.find("packed 4 files into 1 chunk, 3100 bytes, in " + shown + "\r\n"),
              std::string::npos)
        << packed.Out;
    // Holds for the whole output, progress included, and not just for the summary.
    EXPECT_EQ(packed.Out.find('\x1b'), std::string::npos) << packed.Out;
    EXPECT_TRUE(Exists(JoinPath(red, "MixImageText.txt")));
}

TEST_F(PackOnTerminalTest, CtrlCAtTheQuestionChangesNothing)
{
    // The third field sends Ctrl-C in place of a typed answer. The status 130 is 128 plus 2, the
    // number of SIGINT.
    const TProgramResult run = RunPackOnTerminal({"--out", "out", "images"}, work.Path(),
                                                 {{Question(chunk), "", true}});
    EXPECT_EQ(run.Status, 130) << run.Out;
    EXPECT_EQ(ReadFile(chunk), "old chunk");
    EXPECT_EQ(ReadFile(text), "old text");
}

} // namespace

namespace {

// Ctrl-C, a build server's SIGTERM and a closed terminal's SIGHUP alike.
TEST_F(PackCommandTest, SignalStopsAfterTheFileInHandAndSaysSo)
{
#ifdef _WIN32
    GTEST_SKIP() << "the signals are sent by kill, which Windows has not "
                    "(product.windows_console_ctrl_c checks Ctrl+C)";
#else
    // Kept in the #else branch because SIGHUP is not defined by the Windows headers, so this part
    // would not compile there.
    MakeImages(work / "images");
    for (const auto& [signal, name] :
         {std::pair<int, std::string>{SIGINT, "SIGINT"}, std::pair<int, std::string>{SIGTERM, "SIGTERM"},
          std::pair<int, std::string>{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(FsPath(work / "out"));
        MakeFolder(work / "out");

        // --yes keeps questions out of the way. The signal comes at the first progress shown,
        // while A.lbm, the first in order, is being packed.
        const TProgramResult run = RunPackWithSignalAtFirstProgress({"--yes", "--out", "out", "images"},
                                                                    work.Path(), signal);

        // That is 130 for SIGINT, 143 for SIGTERM and 129 for SIGHUP, the statuses a shell reports
        // for a program ended by these signals.
        EXPECT_EQ(run.Status, 128 + signal) << run.Out;
        EXPECT_NE(run.Out.find("glimpak-pack: interrupted by " + name +
                               " after 1 file of 4; MixImageText.txt covers the files packed\r\n"),
                  std::string::npos)
            << run.Out;
        EXPECT_NE(run.Out.find("packed 1 file into 1 chunk, 600 bytes, in " + work / "out" + "\r\n"),
                  std::string::npos)
            << run.Out;
        // A.lbm is whole, all 600 bytes, and nothing of b.lbm follows it, although both would fit
        // the default chunk.
        EXPECT_EQ(ReadFile(JoinPath(work / "out", "MixImage_1.dat")), Pattern(600, 2));
        const std::string text = ReadFile(JoinPath(work / "out", "MixImageText.txt"));
        // The declaration ends right after imgA, so the loader text does not name images that were
        // not packed and can be used with the single chunk written.
        EXPECT_NE(text.find("Image imgA;\r\n\r\nInputStream"), std::string::npos) << text;
    }
#endif
}

} // namespace

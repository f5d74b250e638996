// glimpak-pack under bad input and I/O faults, met for real and as a build
// script meets them: standard input from /dev/null, no terminal. Every case
// checks the exit status, the exact message, what the output folder holds
// afterwards, and that the sources kept their bytes and times.
#include "core/ChunkPlan.h"
#include "testsupport/FolderState.h"
#include "core/IntegerText.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/LoaderCuts.h"
#include "core/Path.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

std::string Chunks(int count)
{
    return std::to_string(count) + (count == 1 ? " chunk" : " chunks");
}

class PackFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program runs in Korean; its system error texts must read alike here.
        PinLocale("ko_KR.UTF-8");
        std::filesystem::create_directory(FsPath(src));
        WriteFile(JoinPath(src, "a.lbm"), Pattern(600, 1));
        WriteFile(JoinPath(src, "b.lbm"), Pattern(700, 2));
        WriteFile(JoinPath(src, "c.lbm"), Pattern(300, 3));
        AgeAll(src);
        sources = StampedListing(src);
        FreshOutput();
    }

    void TearDown() override { EXPECT_EQ(StampedListing(src), sources) << "a source was touched"; }

    void FreshOutput() const
    {
        std::filesystem::remove_all(FsPath(out));
        std::filesystem::create_directory(FsPath(out));
    }

    TTempDir work;
    const std::string src = work / "src";
    const std::string out = work / "out";
    TListing sources;
};

TEST_F(PackFaultsTest, MissingSourceStopsTheRunBeforeAnythingIsWritten)
{
    for (const std::string missing : {"gone.lbm", "gone/", "src/gone.lbm"}) {
        SCOPED_TRACE(missing);
        const TProgramResult run = RunPack({"--yes", "--out", "out", "src", missing}, work.Path());
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "glimpak-pack: cannot access '" + missing + "': " + std::strerror(ENOENT) + "\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(Listing(out).empty());
    }
}

TEST_F(PackFaultsTest, OutputFaultStopsTheRunWithTheFileNamed)
{
    const std::string a = "file:" + Pattern(600, 1);
    struct TCase {
        std::string Name;
        std::string OutArgument;
        std::function<void()> Prepare;
        std::string Message;
        TListing After; // what the output folder holds afterwards
    };
    const std::vector<TCase> cases = {
        {"a file where a folder on the way goes",
         "out/file/sub",
         [&] { WriteFile(JoinPath(out, "file"), "x"); },
         "Cannot create folder " + work / "out/file/sub" + ": " + std::strerror(ENOTDIR),
         {{"file", "file:x"}}},
        {"chunk 1 is a folder",
         "out",
         [&] { std::filesystem::create_directory(FsPath(JoinPath(out, "MixImage_1.dat"))); },
         "Cannot create file " + JoinPath(out, "MixImage_1.dat") + ": " + std::strerror(EISDIR),
         {{"MixImage_1.dat", "folder"}}},
        // Refused before anything is created.
        {"text is a folder",
         "out",
         [&] { std::filesystem::create_directory(FsPath(JoinPath(out, "MixImageText.txt"))); },
         "Cannot create file " + JoinPath(out, "MixImageText.txt") + ": " + std::strerror(EISDIR),
         {{"MixImageText.txt", "folder"}}},
#ifndef _WIN32 // /dev/full is Linux's
        // Never written through: the link stays, and no loader text claims the run.
        {"a link where chunk 2 goes",
         "out",
         [&] { ASSERT_EQ(symlink("/dev/full", JoinPath(out, "MixImage_2.dat").c_str()), 0); },
         "Cannot create file " + JoinPath(out, "MixImage_2.dat") + ": " + std::strerror(EEXIST),
         {{"MixImage_1.dat", a}, {"MixImage_2.dat", "link:/dev/full"}}},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshOutput();
        c.Prepare();
        // None of these is a file to ask about, so no --yes is needed to get there.
        const TProgramResult run = RunPack({"--size", "1", "--out", c.OutArgument, "src"}, work.Path());
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "glimpak-pack: " + c.Message + "\n");
        EXPECT_EQ(run.Out, "") << "a failed run is never reported as packed";
        EXPECT_EQ(Listing(out), c.After);
    }
}

TEST_F(PackFaultsTest, RefusedOverwriteChangesNothingAtAll)
{
    struct TCase {
        std::vector<std::string> OldFiles;
        std::string AskedAbout;
    };
    const std::vector<TCase> cases = {
        {{"MixImage_1.dat", "MixImage_2.dat", "MixImage_3.dat", "notes.txt"}, "MixImage_1.dat"},
        // Chunk 1 is not there yet, and must not be made before the text is asked about.
        {{"MixImageText.txt", "MixImage_2.dat"}, "MixImageText.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.AskedAbout);
        FreshOutput();
        for (const std::string& name : c.OldFiles)
            WriteFile(JoinPath(out, name), "old " + name);
        AgeAll(out);
        const TListing before = StampedListing(out);

        const TProgramResult run = RunPack({"--size", "1", "--out", "out", "src"}, work.Path());
        EXPECT_EQ(run.Status, 3);
        EXPECT_EQ(run.Err, "glimpak-pack: not replacing an existing file without a terminal to ask on "
                           "(--yes replaces it): 이미 파일이 존재합니다. " +
                               JoinPath(out, c.AskedAbout) + "을/를  덮어씌우시겠습니까?\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(StampedListing(out), before);
    }
}

TEST_F(PackFaultsTest, SizeTexts)
{
    // Invalid: nothing written, and with --yes not even the old output removed.
    for (const std::string size :
         {"", "1 ", "$", "0x", "-", "+-1", "1e3", "2147483648", "-2147483649", "$80000000",
          "\xef\xbc\x91" /* fullwidth 1 */, "0", "-5", "-0", "-2147483648", "$0"}) {
        SCOPED_TRACE("size [" + size + "]");
        FreshOutput();
        WriteFile(JoinPath(out, "MixImage_1.dat"), "old chunk");
        WriteFile(JoinPath(out, "MixImageText.txt"), "old text");
        AgeAll(out);
        const TListing before = StampedListing(out);
        const TProgramResult run = RunPack({"--yes", "--size", size, "--out", "out", "src"}, work.Path());
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "glimpak-pack: invalid chunk size '" + size +
                               "' for option '--size' (a whole number of kilobytes, at least 1)\n"
                               "Try 'glimpak-pack --help' for more information.\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(StampedListing(out), before);
    }
    // Valid, with the chunks they give for files of 600, 700 and 300 bytes.
    const std::vector<std::pair<std::string, int>> valid = {{" 1", 2},        {"0X1", 2}, {"2147483647", 1},
                                                            {"$7fffffff", 1}, {"+1", 2},  {"$1", 2}};
    for (const auto& [size, chunks] : valid) {
        SCOPED_TRACE("size [" + size + "]");
        FreshOutput();
        const TProgramResult run = RunPack({"--size", size, "--out", "out", "src"}, work.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        // At a limit of 0 bytes or less every file is larger than the chunk size.
        std::string oversize;
        if (chunks == 4)
            for (const auto& [name, length] : {std::pair{"a.lbm", 600}, {"b.lbm", 700}, {"c.lbm", 300}})
                oversize +=
                    "glimpak-pack: warning: " + work / "src/" + name + ": is " + std::to_string(length) +
                    " bytes, more than the chunk size of " + std::to_string(ChunkLimit(StrToInt(size))) +
                    " bytes: it gets a chunk to itself, and the phone needs an array that large to load it\n";
        EXPECT_EQ(run.Err, oversize);
        EXPECT_EQ(WithoutCostLine(run.Out),
                  "packed 3 files into " + Chunks(chunks) + ", 1600 bytes, in " + out + "\n");
        EXPECT_EQ(Listing(out).size(), static_cast<std::size_t>(chunks) + 1);
    }
}

struct TOddFile {
    std::string Name;
    bool BadIdentifier; // "img" + base name is not a Java identifier
};

const std::vector<TOddFile> OddFiles = {
    {"\xff\xfe\x80.lbm", true},
    {"new\nline.lbm", true},
    {"quote\".lbm", true},
    {"back\\slash.lbm", true},
    {"-leading.lbm", true},
    {std::string(251, 'n') + ".lbm", false}, // 255 bytes, the most a name may have
    {"\xed\x95\x9c\xea\xb8\x80.lbm", false}, // 한글
    {"lbm", false},                          // no dot: base name empty, as below
    {".dot.lbm", false},
    {"empty.lbm", false},
};

// As a message shows one of these names: the line feed and the stray C1
// byte escaped.
std::string Shown(std::string name)
{
    for (const auto& [raw, escaped] : {std::pair<std::string, std::string>{"\n", "\\x0a"},
                                       std::pair<std::string, std::string>{"\x80", "\\x80"}}) {
        const std::size_t at = name.find(raw);
        if (at != std::string::npos)
            name.replace(at, raw.size(), escaped);
    }
    return name;
}

std::string BaseOf(const std::string& name)
{
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

TEST_F(PackFaultsTest, OddNamesAreCutBackOutByteForByte)
{
#ifdef _WIN32
    GTEST_SKIP() << "names of the byte 0xFF, a line feed, a quote or a backslash cannot be made on Windows";
#endif
    const std::string odd = work / "odd";
    std::filesystem::create_directory(FsPath(odd));
    std::vector<std::string> contents;
    for (std::size_t i = 0; i < OddFiles.size(); ++i) {
        contents.push_back(OddFiles[i].Name == "empty.lbm" ? ""
                                                           : Pattern(100 + 37 * i, static_cast<unsigned>(i)));
        WriteFile(JoinPath(odd, OddFiles[i].Name), contents.back());
    }
    AgeAll(odd);
    const TListing oddBefore = StampedListing(odd);

    std::vector<std::string> afterDashes = {"--size", "1", "--out", out, "--"};
    std::vector<std::string> dotSlashed = {"--size", "1", "--out", out};
    for (const TOddFile& file : OddFiles) {
        afterDashes.push_back(file.Name);
        dotSlashed.push_back("./" + file.Name);
    }
    struct TForm {
        std::string Name;
        std::vector<std::string> Arguments;
        std::string WorkFolder;
        std::string ShownFolder; // as the warnings name the files' folder
    };
    const std::vector<TForm> forms = {
        {"the folder", {"--size", "1", "--out", out, "odd"}, work.Path(), odd},
        {"names after --", afterDashes, odd, odd},
        {"names after ./", dotSlashed, odd, JoinPath(odd, ".")},
    };
    for (const TForm& form : forms) {
        SCOPED_TRACE(form.Name);
        FreshOutput();
        const TProgramResult run = RunPack(form.Arguments, form.WorkFolder);
        ASSERT_EQ(run.Status, 0) << run.Err;

        const std::vector<TCut> cuts = Cuts(ReadFile(JoinPath(out, "MixImageText.txt")));
        ASSERT_EQ(cuts.size(), OddFiles.size());
        std::set<std::size_t> found;
        std::string warnings;
        bool imgDeclared = false;
        std::string firstImg;
        for (const TCut& cut : cuts) {
            const std::string chunk = ReadFile(
                JoinPath(out, "MixImage_" + std::to_string(cut.Chunk) + ".dat"));
            ASSERT_LE(cut.Offset + cut.Length, static_cast<std::int64_t>(chunk.size()));
            const std::string bytes = chunk.substr(static_cast<std::size_t>(cut.Offset),
                                                   static_cast<std::size_t>(cut.Length));
            const std::size_t i = std::find(contents.begin(), contents.end(), bytes) - contents.begin();
            ASSERT_LT(i, contents.size()) << "bytes of no source cut out for 'img" << cut.Base << "'";
            found.insert(i);
            const std::string& name = OddFiles[i].Name;
            std::string base = BaseOf(name);
            // The text's line ends are CR LF, a name's own line feed included.
            EXPECT_EQ(cut.Base, base == "new\nline" ? "new\r\nline" : base) << name;

            // Warnings come in packing order, which the loader text shows,
            // with control characters escaped.
            const std::string path = form.ShownFolder + "/" + Shown(name);
            base = Shown(base);
            if (OddFiles[i].BadIdentifier)
                warnings += "glimpak-pack: warning: " + path + ": 'img" + base +
                            "' is not a valid Java identifier\n";
            if (base.empty() && imgDeclared)
                warnings += "glimpak-pack: warning: " + path + " and " + firstImg + " both declare 'img'\n";
            if (base.empty() && !imgDeclared) {
                imgDeclared = true;
                firstImg = path;
            }
        }
        EXPECT_EQ(found.size(), OddFiles.size()) << "a file was cut out twice";
        // Then the image checks, before the run.
        warnings +=
            "glimpak-pack: warning: " + form.ShownFolder +
            "/empty.lbm: is empty (0 bytes): "
            "Image.createImage throws on it, and the loader stops there, leaving every later image null\n";
        // After the run, for 한글.
        warnings += "glimpak-pack: warning: MixImageText.txt declares names that are not ASCII: "
                    "compile it with 'javac -encoding UTF-8'\n";
        EXPECT_EQ(run.Err, warnings);
        const int chunks = cuts.back().Chunk;
        EXPECT_GT(chunks, 1);
        EXPECT_EQ(Listing(out).size(), static_cast<std::size_t>(chunks) + 1);
        std::size_t bytes = 0;
        for (const std::string& c : contents)
            bytes += c.size();
        EXPECT_EQ(WithoutCostLine(run.Out), "packed " + std::to_string(OddFiles.size()) + " files into " +
                                                Chunks(chunks) + ", " + std::to_string(bytes) +
                                                " bytes, in " + out + "\n");
    }

    // Without "--" or "./" the name reads as an option, and the message names it.
    FreshOutput();
    const TProgramResult run = RunPack({"--out", out, "lbm", "-leading.lbm"}, odd);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "glimpak-pack: unrecognized option '-leading.lbm'\n"
                       "Try 'glimpak-pack --help' for more information.\n");
    EXPECT_TRUE(Listing(out).empty());
    EXPECT_EQ(StampedListing(odd), oddBefore);
}

} // namespace

// glimpak-pack's features for build scripts, met as a build script meets
// them: the real program, real files in temporary folders, no terminal.
#include "testsupport/FolderState.h"
#include "testsupport/ProgramRun.h"

#include "testsupport/LoaderCuts.h"
#include "testsupport/TestSupport.h"
#include "core/Version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using nlohmann::json;

// The inverse of Base64, for reading the manifest back: each character adds six bits to the group,
// and a byte is taken off as soon as eight bits are waiting. TEXT has to be base64 already, with
// nothing but the alphabet's characters before the padding.
std::string Base64Decoded(const std::string& text)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t group = 0;
    // Bits of the group not yet written. For "TQ==", T is 19 and Q is 16, so the group is 19 * 64
    // + 16 = 1232 with 12 bits waiting; 1232 >> 4 is 77, the byte "M", and the 4 bits left over
    // are dropped when '=' ends the loop.
    int bits = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        // Bits already written stay in the group and move up until they fall off its top, which is
        // well defined for an unsigned type; the 0xFF mask keeps them out of the next byte.
        group = (group << 6) | static_cast<std::uint32_t>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

// A text field of the manifest read back to its bytes.
std::string Bytes(const json& object, const std::string& key)
{
    // The base64 twin goes first: where it is present, the plain field holds replacement
    // characters and no longer gives the bytes back.
    if (object.contains(key + "_base64"))
        return Base64Decoded(object[key + "_base64"].get<std::string>());
    // The key has to be there: on a const json, operator[] cannot add a missing one.
    return object[key].get<std::string>();
}

// Gives each test a temporary folder of its own with an empty src for the images and an empty out
// for the output. The program is run with work as its current folder, so "src" and "out" on its
// command line mean these two, while the expected messages are built from the full paths.
class BuildStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The packing order follows the locale, so the tests name one rather than depend on the
        // machine's.
        PinLocale("ko_KR.UTF-8");
        FreshFolder(src);
        FreshFolder(out);
    }

    // Serves both to make a folder the first time and to empty it between trials, since remove_all
    // does not mind a missing path. Its parent has to exist: create_directory makes one level.
    static void FreshFolder(const std::string& folder)
    {
        std::filesystem::remove_all(FsPath(folder));
        std::filesystem::create_directory(FsPath(folder));
    }

    // Declared before src and out because their initializers use it, and members are initialized
    // in the order of declaration.
    TTempDir work;
    const std::string src = work / "src";
    const std::string out = work / "out";
};

// Each trial packs the same random images twice, as a plan and for real, and compares the two JSON
// reports. The real run's report is then checked against the loader text and the chunk files, so a
// mistake shared by plan and manifest shows as well.
TEST_F(BuildStepTest, PlanAndRunAgreeOverRandomCases)
{
    // The fixed seed repeats the same cases on each run. The distributions are left to the
    // standard library, so another library may draw other cases from it.
    std::mt19937 random(20261220);
    for (int trial = 0; trial < 40; ++trial) {
        FreshFolder(src);
        FreshFolder(out);
        const int files = std::uniform_int_distribution<int>(1, 25)(random);
        std::map<std::string, std::string> contents;
        for (int i = 0; i < files; ++i) {
            // Empty files, small ones and ones around and above the chunk size.
            const int kind = std::uniform_int_distribution<int>(0, 3)(random);
            // Kinds 1 to 3 reach up to 1500, 3000 and 4500 bytes, against chunks of 1024 to 4096
            // bytes below. Some files can share a chunk, and others, such as 4500 bytes at size 1,
            // are larger than a whole one.
            const std::size_t length =
                kind == 0 ? 0 : std::uniform_int_distribution<std::size_t>(1, kind * 1500)(random);
            const std::string name = "f" + std::to_string(i) + ".lbm";
            contents[name] = Pattern(length, static_cast<unsigned>(i));
            WriteFile(JoinPath(src, name), contents[name]);
        }
        const std::string size = std::to_string(std::uniform_int_distribution<int>(1, 4)(random));
        SCOPED_TRACE("trial " + std::to_string(trial) + ", size " + size);

        // The plan goes first, while out is still empty: after the real run its listing could no
        // longer show whether the plan had written something.
        const TProgramResult plan = RunPack({"--plan", "--format=json", "-s", size, "-o", "out", "src"},
                                            work.Path());
        ASSERT_EQ(plan.Status, 0) << plan.Err;
        EXPECT_TRUE(Listing(out).empty()) << "--plan wrote something";
        // The manifest goes beside out and not into it, so that the count of files in out further
        // down stays the chunks and the loader text.
        const TProgramResult run = RunPack({"-s", size, "-o", "out", "--manifest", "m.json", "src"},
                                           work.Path());
        ASSERT_EQ(run.Status, 0) << run.Err;

        const json planned = json::parse(plan.Out);
        const json done = json::parse(ReadFile(work / "m.json"));
        EXPECT_EQ(planned["kind"], "plan");
        EXPECT_EQ(done["kind"], "manifest");
        // The kind differs by design, so the two lists are compared and not the whole documents.
        EXPECT_EQ(planned["images"], done["images"]);
        EXPECT_EQ(planned["chunks"], done["chunks"]);

        // The manifest against what the run wrote: the loader text's cuts and
        // the chunk files' bytes.
        const std::vector<TCut> cuts = Cuts(ReadFile(JoinPath(out, "MixImageText.txt")));
        // An ASSERT, because the loop uses one index for both lists and would read past the
        // shorter one.
        ASSERT_EQ(cuts.size(), done["images"].size());
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            const json& image = done["images"][i];
            EXPECT_EQ(image["chunk"], cuts[i].Chunk);
            EXPECT_EQ(image["offset"], cuts[i].Offset);
            EXPECT_EQ(image["length"], cuts[i].Length);
            const std::string chunk = ReadFile(
                JoinPath(out, "MixImage_" + std::to_string(cuts[i].Chunk) + ".dat"));
            // A length that runs past the chunk's end gives a shorter string, which then differs
            // from the image; an offset past the end makes substr throw, which fails the test too.
            EXPECT_EQ(chunk.substr(static_cast<std::size_t>(cuts[i].Offset),
                                   static_cast<std::size_t>(cuts[i].Length)),
                      contents.at(Bytes(image, "name")));
        }
        // The one extra file is the loader text; a chunk file that the manifest does not name
        // would make the count too high.
        ASSERT_EQ(Listing(out).size(), done["chunks"].size() + 1);
        for (const json& chunk : done["chunks"])
            EXPECT_EQ(std::filesystem::file_size(FsPath(JoinPath(out, chunk["name"].get<std::string>()))),
                      chunk["length"].get<std::uintmax_t>());
    }
}

// With chunks of 1024 bytes, 600 + 700 does not fit, so A.lbm stays alone; 700 + 300 = 1000 does,
// and d.lbm at 1500 gets a chunk to itself. That makes three chunks, so the old MixImage_4.dat and
// MixImage_5.dat are left over. The percentages are cut, not rounded: 600 / 1024 is 58.6% and
// shows as 58%.
TEST_F(BuildStepTest, PlanShowsEveryFileAndWritesOrAsksNothing)
{
    WriteFile(JoinPath(src, "A.lbm"), Pattern(600, 1));
    WriteFile(JoinPath(src, "b.lbm"), Pattern(700, 2));
    WriteFile(JoinPath(src, "c.lbm"), Pattern(300, 3));
    WriteFile(JoinPath(src, "d.lbm"), Pattern(1500, 4));
    for (const std::string name : {"MixImage_1.dat", "MixImageText.txt", "MixImage_4.dat", "MixImage_5.dat"})
        WriteFile(JoinPath(out, name), "old");
    AgeAll(out);
    // Taken once and compared after both plans, so that neither may touch the old output, not even
    // the chunks that --prune speaks of removing.
    const TListing before = StampedListing(out);

    const TProgramResult plan = RunPack({"--plan", "--size", "1", "--out", "out", "src"}, work.Path());

    EXPECT_EQ(plan.Status, 0) << plan.Err;
    EXPECT_EQ(StampedListing(out), before);
    EXPECT_EQ(
        WithoutCostLine(plan.Out),
        "        offset       length  file\n"
        "MixImage_1.dat: 600 of 1024 bytes (58%)\n"
        "             0          600  " +
            JoinPath(src, "A.lbm") +
            "\n"
            "MixImage_2.dat: 1000 of 1024 bytes (97%)\n"
            "             0          700  " +
            JoinPath(src, "b.lbm") +
            "\n"
            "           700          300  " +
            JoinPath(src, "c.lbm") +
            "\n"
            "MixImage_3.dat: 1500 of 1024 bytes (146%, one file larger than the chunk size)\n"
            "             0         1500  " +
            JoinPath(src, "d.lbm") +
            "\n"
            "4 files in 3 chunks, 3100 bytes; chunk size 1 KB (1024 bytes); into " +
            out +
            "\n"
            "MixImage_4.dat to MixImage_5.dat (2 files) from an earlier run would stay beside the output\n");
    // Kept apart because it is expected twice: --prune takes away the warning about the stale
    // chunks but not this one.
    const std::string oversize =
        "glimpak-pack: warning: " + JoinPath(src, "d.lbm") +
        ": is 1500 bytes, more than the chunk size of "
        "1024 bytes: it gets a chunk to itself, and the phone needs an array that large to load it\n";
    EXPECT_EQ(plan.Err, oversize + "glimpak-pack: warning: MixImage_4.dat to MixImage_5.dat (2 files) in " +
                            out + " are left from an earlier, longer run (--prune removes them)\n");

    // With --prune the leftover chunks are no longer a warning on standard error but an
    // announcement in the plan itself, worded as what would happen, since a plan removes nothing.
    const TProgramResult pruned = RunPack({"--plan", "--prune", "-s", "1", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(pruned.Status, 0);
    EXPECT_EQ(pruned.Err, oversize);
    EXPECT_NE(
        pruned.Out.find(
            "\nMixImage_4.dat to MixImage_5.dat (2 files) from an earlier run would be removed (--prune)\n"),
        std::string::npos)
        << pruned.Out;
    EXPECT_EQ(StampedListing(out), before);
}

TEST_F(BuildStepTest, ManifestNamesSurviveWhetherOrNotTheyAreUtf8)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that are not UTF-8 (the byte 0xFF, a cut sequence) cannot be made on Windows";
#endif
    // In turn: plain ASCII, valid UTF-8 beyond ASCII, two bytes that are not UTF-8, a control
    // character (valid UTF-8, so JSON can carry it escaped), and a three-byte sequence cut after
    // its second byte.
    const std::vector<std::string> names = {"plain.lbm", "\xed\x95\x9c.lbm", "latin\xe9\xff.lbm",
                                            "esc\x1b.lbm", "cut\xed\x95.lbm"};
    for (std::size_t i = 0; i < names.size(); ++i)
        WriteFile(JoinPath(src, names[i]), Pattern(10 + i, static_cast<unsigned>(i)));
    // The output folder's name is not UTF-8 either, so the manifest's own path fields go through
    // the same treatment as the images' names.
    const std::string odd = work / "odd\xff";
    std::filesystem::create_directory(FsPath(odd));

    const TProgramResult run = RunPack({"-q", "-o", odd, "--manifest", "m.json", "src"}, work.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;

    // Parsing is a check by itself: the library throws on a string that is not valid UTF-8, so raw
    // name bytes in the manifest would end the test here.
    const json manifest = json::parse(ReadFile(work / "m.json"));
    EXPECT_EQ(manifest["tool"], "glimpak-pack");
    EXPECT_EQ(manifest["version"], GLIMPAK_VERSION);
    EXPECT_EQ(manifest["chunk_size_kb"], 50);
    EXPECT_EQ(manifest["schema"], 1);
    EXPECT_EQ(Bytes(manifest, "output_folder"), odd);
    // The plain field is for display: the byte 0xFF has become U+FFFD, which is EF BF BD in UTF-8.
    // The line above gets the real byte back through Bytes.
    EXPECT_EQ(manifest["output_folder"], work / "odd\xef\xbf\xbd");
    // Same value as the folder as given, because -o was already a full path; the images came in as
    // the relative "src", so their two source fields differ.
    EXPECT_EQ(Bytes(manifest, "output_folder_absolute"), odd);
    EXPECT_EQ(Bytes(manifest, "loader_text_path"), JoinPath(odd, "MixImageText.txt"));
    std::set<std::string> found;
    for (const json& image : manifest["images"]) {
        const std::string name = Bytes(image, "name");
        found.insert(name);
        // As the command line spelled it, and in full.
        EXPECT_EQ(Bytes(image, "source"), "src/" + name);
        EXPECT_EQ(Bytes(image, "source_absolute"), JoinPath(src, name));
        // The identifier is "img" and the name up to its first dot, so plain.lbm gives imgplain.
        // For the names that are not UTF-8 the identifier needs its bytes kept apart as well.
        EXPECT_EQ(Bytes(image, "java_identifier"), "img" + name.substr(0, name.find('.')));
        // Only a name that is not UTF-8 carries its bytes apart.
        const bool utf8 = name != "latin\xe9\xff.lbm" && name != "cut\xed\x95.lbm";
        EXPECT_EQ(image.contains("name_base64"), !utf8) << name;
        if (!utf8) {
            EXPECT_NE(image["name"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos);
        }
    }
    // Compared as sets, since the order of the images depends on the locale and is not the matter
    // here.
    EXPECT_EQ(found, std::set<std::string>(names.begin(), names.end()));
    ASSERT_EQ(manifest["chunks"].size(), 1u);
    EXPECT_EQ(manifest["chunks"][0]["number"], 1);
    EXPECT_EQ(manifest["chunks"][0]["name"], "MixImage_1.dat");
    EXPECT_EQ(Bytes(manifest["chunks"][0], "path"), JoinPath(odd, "MixImage_1.dat"));
    // The five images are 10, 11, 12, 13 and 14 bytes long, 60 together, and so share one chunk of
    // the default 50 KB.
    EXPECT_EQ(manifest["chunks"][0]["length"], 60);
    // The deflated size is held against the real jar's by the Java checks.
    EXPECT_TRUE(manifest["chunks"][0]["deflated"].is_number_integer());
}

// A first run at size 1 leaves many chunks, and later runs at the default size need a single one.
// The chunks beyond it are first only reported, then removed with --prune, and entries that merely
// resemble chunks have to survive both.
TEST_F(BuildStepTest, StaleChunksAreNamedOnceAndRemovedOnlyWhenAsked)
{
    for (int i = 0; i < 5; ++i)
        WriteFile(JoinPath(src, std::to_string(i) + ".lbm"),
                  Pattern(i == 0 ? 1100 : 600, static_cast<unsigned>(i)));
    // Size 1: every file in a chunk of its own after an empty first one, as
    // the first is larger than a chunk.
    ASSERT_EQ(RunPack({"-q", "-s", "1", "-o", "out", "src"}, work.Path()).Status, 0);
    // MixImage_1.dat to MixImage_6.dat, the first of them empty, and the loader text.
    ASSERT_EQ(Listing(out).size(), 7u);
    // Names that are no chunk of ours, and a link, stay whatever happens.
    WriteFile(JoinPath(out, "MixImage_07.dat"), "not ours");
    // A folder under a chunk's name: the number fits, but it is not a file the program wrote. The
    // file before it fails on its leading zero instead.
    std::filesystem::create_directory(FsPath(JoinPath(out, "MixImage_8.dat")));
#ifdef _WIN32
    constexpr std::size_t Links = 0; // Wine makes no symbolic links
#else
    constexpr std::size_t Links = 1;
    WriteFile(work / "elsewhere", "a link's target");
    ASSERT_EQ(symlink((work / "elsewhere").c_str(), JoinPath(out, "MixImage_9.dat").c_str()), 0);
#endif

    // All five files are 1100 + 4 * 600 = 3500 bytes and fit in one chunk of 50 KB, so chunks 2 to
    // 6 are left over. Needs -y, as the first run's MixImage_1.dat and loader text are in the way.
    const TProgramResult shorter = RunPack({"-y", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(shorter.Status, 0);
    EXPECT_EQ(shorter.Err, "glimpak-pack: warning: MixImage_2.dat to MixImage_6.dat (5 files) in " + out +
                               " are left from an earlier, longer run (--prune removes them)\n");
    // Nothing is gone yet: the seven files of the first run, the two odd entries and, where it
    // could be made, the link.
    EXPECT_EQ(Listing(out).size(), 9u + Links);

    const TProgramResult pruned = RunPack({"-y", "--prune", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(pruned.Status, 0);
    EXPECT_EQ(pruned.Err, "");
    EXPECT_EQ(WithoutCostLine(pruned.Out),
              "packed 5 files into 1 chunk, 3500 bytes, in " + out +
                  "\nremoved MixImage_2.dat to MixImage_6.dat (5 files), left from an earlier run\n");
    TListing expected = {{"MixImage_07.dat", "file:not ours"}, {"MixImage_8.dat", "folder"}};
    if (Links != 0)
        expected["MixImage_9.dat"] = "link:" + work / "elsewhere";
    const TListing now = Listing(out);
    // The content of these two is not judged here, so it is copied from the listing itself. One
    // that is absent gets an entry all the same, and the comparison below then fails and names it.
    for (const std::string name : {"MixImage_1.dat", "MixImageText.txt"})
        expected[name] = now.count(name) != 0 ? now.at(name) : "missing";
    EXPECT_EQ(now, expected);
    if (Links != 0) {
        // Neither removing chunks nor writing them may reach through the link to the file it
        // points to.
        EXPECT_EQ(ReadFile(work / "elsewhere"), "a link's target");
    }

    // One left behind is named alone.
    WriteFile(JoinPath(out, "MixImage_2.dat"), "old");
    // For a single file the message drops the range and the count and says "is" for "are".
    const TProgramResult one = RunPack({"-y", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(one.Err, "glimpak-pack: warning: MixImage_2.dat in " + out +
                           " is left from an earlier, longer run (--prune removes them)\n");
}

// Every case sets up exactly one warning, since the expected text says "1 warning". It is run with
// --strict, mostly as a plan under --strict too, and last without --strict, where the same input
// has to pass.
TEST_F(BuildStepTest, StrictFailsOnAnyWarningBeforeAnythingIsWritten)
{
    // Prepare fills src, and out where needed, after both have been emptied. Sources holds the
    // options a case needs as well as its operands, and Warning is the message without the
    // program's prefix.
    struct TCase {
        std::string Name;
        std::function<void()> Prepare;
        std::vector<std::string> Sources;
        std::string Warning;
    };
    // Each case stays just on the wrong side of its rule where there is a limit: the large file
    // has 1025 bytes, one more than a chunk of size 1 holds.
    const std::vector<TCase> cases = {
        {"no Java identifier",
         [&] { WriteFile(JoinPath(src, "sky-1.lbm"), "x"); },
         {"src"},
         JoinPath(src, "sky-1.lbm") + ": 'imgsky-1' is not a valid Java identifier"},
        {"two declarations",
         [&] {
             WriteFile(JoinPath(src, "hero.lbm"), "x");
             WriteFile(JoinPath(src, "hero.png"), PngHead(1, 1));
         },
         {"--type", "both", "src"},
         JoinPath(src, "hero.png") + " and " + JoinPath(src, "hero.lbm") + " both declare 'imghero'"},
        {"an empty image",
         [&] { WriteFile(JoinPath(src, "a.lbm"), ""); },
         {"src"},
         JoinPath(src, "a.lbm") +
             ": is empty (0 bytes): Image.createImage throws on it, and the loader stops there, "
             "leaving "
             "every later image null"},
        {"a GIF named .png",
         [&] { WriteFile(JoinPath(src, "a.png"), "GIF89a\x01\0\x01\0"); },
         {"-t", "png", "src"},
         JoinPath(src, "a.png") +
             ": is a GIF file, not a PNG: MIDP phones only promise to decode PNG; where Image.createImage "
             "throws on it, the loader stops there, leaving every later image null"},
        {"a file larger than the chunk size",
         [&] { WriteFile(JoinPath(src, "a.lbm"), std::string(1025, 'x')); },
         {"-s", "1", "src"},
         JoinPath(src, "a.lbm") +
             ": is 1025 bytes, more than the chunk size of 1024 bytes: it gets a chunk to itself, "
             "and the "
             "phone needs an array that large to load it"},
        {"a taken name",
         [&] {
             WriteFile(JoinPath(src, "a.lbm"), "x");
             // Outside src and out, so the emptying before each case does not remove it; the cases
             // after this one do not name it as a source.
             std::filesystem::create_directory(FsPath(work / "more"));
             WriteFile(work / "more/a.lbm", "y");
         },
         {"src", "more"},
         "skipping " + JoinPath(work / "more", "a.lbm") + ": the name is already taken by " +
             JoinPath(src, "a.lbm")},
#ifndef _WIN32 // Wine makes no symbolic links
        {"an unreachable entry",
         [&] {
             WriteFile(JoinPath(src, "a.lbm"), "x");
             // In a lambda, ASSERT leaves just the lambda: the case would still run, with the
             // failure already recorded.
             ASSERT_EQ(symlink("nowhere", (JoinPath(src, "gone.lbm")).c_str()), 0);
         },
         {"src"},
         "skipping " + JoinPath(src, "gone.lbm") + ": a symbolic link to nothing"},
#endif
        {"a stale chunk",
         [&] {
             WriteFile(JoinPath(src, "a.lbm"), "x");
             WriteFile(JoinPath(out, "MixImage_2.dat"), "old");
         },
         {"src"},
         "MixImage_2.dat in " + out + " is left from an earlier, longer run (--prune removes them)"},
        {"a depfile among the images",
         [&] { WriteFile(JoinPath(src, "a.lbm"), "x"); },
         {"--depfile", "./src/pack.d", "src"},
         "the depfile ./src/pack.d is in the image folder src: ninja removes a depfile once it has "
         "read it, and that change makes the next build pack again; keep the depfile elsewhere"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshFolder(src);
        FreshFolder(out);
        c.Prepare();
        AgeAll(out);
        const TListing before = StampedListing(out);
        // --strict has to stay the first argument, because the last step of the loop drops it by
        // erasing the first element.
        std::vector<std::string> arguments = {"--strict", "--quiet", "-o", "out"};
        arguments.insert(arguments.end(), c.Sources.begin(), c.Sources.end());

        const TProgramResult strict = RunPack(arguments, work.Path());
        EXPECT_EQ(strict.Status, 4);
        // The warning still comes out under --quiet: without it, a build log would show a failure
        // and no reason.
        EXPECT_EQ(strict.Err, "glimpak-pack: warning: " + c.Warning +
                                  "\nglimpak-pack: 1 warning under --strict; nothing was written\n");
        EXPECT_EQ(strict.Out, "");
        // The old chunk of the stale case counts here as well: failing under --strict leaves an
        // earlier run's output as it was.
        EXPECT_EQ(StampedListing(out), before);
        // Only the last case asks for this depfile, but for the others the check holds too, as src
        // was emptied.
        EXPECT_FALSE(Exists(JoinPath(src, "pack.d")));

        // A plan writes no depfile, and is not asked for one.
        if (c.Sources.front() != "--depfile") {
            std::vector<std::string> plan = arguments;
            plan.insert(plan.begin(), "--plan");
            const TProgramResult planned = RunPack(plan, work.Path());
            EXPECT_EQ(planned.Status, 4) << "a plan under --strict fails alike";
            // Unlike a real run, a plan under --strict still prints its result, so that the reader
            // sees the plan as well as the failing status.
            EXPECT_NE(planned.Out, "");
        }

        // Takes --strict off and leaves the rest alone, so the status below can differ for no
        // other reason.
        arguments.erase(arguments.begin());
        EXPECT_EQ(RunPack(arguments, work.Path()).Status, 0) << "without --strict only a warning";
    }

    // Chunks that --prune will remove are no warning.
    WriteFile(JoinPath(out, "MixImage_2.dat"), "old");
    // Goes on from the last case: its image is still in src and its output in out, which is why
    // this run needs -y.
    const TProgramResult pruned = RunPack({"--strict", "--prune", "-y", "-q", "-o", "out", "src"},
                                          work.Path());
    EXPECT_EQ(pruned.Status, 0) << pruned.Err;
    EXPECT_FALSE(Exists(JoinPath(out, "MixImage_2.dat")));
}

TEST_F(BuildStepTest, EntriesThatLookLikeImagesButCannotBeReachedAreEachNamed)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links, named pipes and devices in a folder: Wine makes none of them";
#else
    WriteFile(JoinPath(src, "good.lbm"), "good");
    ASSERT_EQ(symlink("nowhere", (JoinPath(src, "dangling.lbm")).c_str()), 0);
    // A link to itself, which the system gives up on with ELOOP; the expected text below is the
    // system's own.
    ASSERT_EQ(symlink("loop.lbm", (JoinPath(src, "loop.lbm")).c_str()), 0);
    // Opening a pipe to read waits for a writer, and none ever comes, so a program that tried to
    // read this entry would hang instead of failing.
    ASSERT_EQ(mkfifo((JoinPath(src, "pipe.lbm")).c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/null", (JoinPath(src, "device.lbm")).c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (JoinPath(src, "other.png")).c_str()), 0); // not of the type: no word

    const TProgramResult run = RunPack({"-o", "out", "src"}, work.Path());

    EXPECT_EQ(run.Status, 0) << run.Err;
    // The order in which a folder gives its entries is not fixed, so the lines are compared
    // without order. A multiset and not a set, so that a warning given twice fails.
    std::multiset<std::string> lines;
    std::istringstream err(run.Err);
    for (std::string line; std::getline(err, line);)
        lines.insert(line);
    const std::string warning = "glimpak-pack: warning: skipping " + src;
    EXPECT_EQ(lines,
              (std::multiset<std::string>{warning + "/dangling.lbm: a symbolic link to nothing",
                                          warning + "/loop.lbm: " + std::strerror(ELOOP),
                                          warning + "/pipe.lbm: a named pipe, not a plain file",
                                          warning + "/device.lbm: a character device, not a plain file"}));
    // The one plain file is packed as if the others were not there: skipping them is a warning and
    // the status stays 0.
    EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_1.dat")), "good");
#endif
}

TEST_F(BuildStepTest, ShortOptionsAreTheLongOnes)
{
    WriteFile(JoinPath(src, "a.png"), Pattern(700, 1));
    WriteFile(JoinPath(src, "b.png"), Pattern(700, 2));
    // An older chunk in the way gives -y something to answer; the same is set up again before the
    // run with the long options, so that both start alike.
    WriteFile(JoinPath(out, "MixImage_1.dat"), "old");
    const TProgramResult shortRun = RunPack({"-t", "png", "-s", "1", "-o", "out", "-y", "-q", "src"},
                                            work.Path());
    EXPECT_EQ(shortRun.Status, 0) << shortRun.Err;
    EXPECT_EQ(shortRun.Out + shortRun.Err, "");
    const TListing shortOutput = Listing(out);
    FreshFolder(out);
    WriteFile(JoinPath(out, "MixImage_1.dat"), "old");
    const TProgramResult longRun = RunPack({"--type=png", "--size=1", "--out=out", "--yes", "--quiet", "src"},
                                           work.Path());
    EXPECT_EQ(longRun.Status, 0) << longRun.Err;
    EXPECT_EQ(Listing(out), shortOutput);
    // 700 + 700 bytes do not fit in 1024, so there are two chunks and the loader text; had -s been
    // ignored, there would be one chunk.
    EXPECT_EQ(shortOutput.size(), 3u);

    EXPECT_EQ(RunPack({"-h"}, work.Path()).Out, RunPack({"--help"}, work.Path()).Out);
    EXPECT_EQ(RunPack({"-V"}, work.Path()).Out, RunPack({"--version"}, work.Path()).Out);
    // Bundled, as GNU tools take them.
    FreshFolder(out);
    // In "-yqs1", y and q take no value and s takes the rest, "1"; "-oout" and "-tpng" carry their
    // values the same way.
    EXPECT_EQ(RunPack({"-yqs1", "-oout", "-tpng", "src"}, work.Path()).Status, 0);
    EXPECT_EQ(Listing(out), shortOutput);
}

TEST_F(BuildStepTest, FailuresOfItsOwnFilesGiveTheSystemsReason)
{
    WriteFile(JoinPath(src, "a.lbm"), "a");
    // The folder "missing" does not exist and is not made for the manifest, whereas an output
    // folder is made when it is absent.
    const TProgramResult run = RunPack({"-q", "-o", "out", "--manifest", "missing/m.json", "src"},
                                       work.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "glimpak-pack: Cannot write file missing/m.json: " + std::string(std::strerror(ENOENT)) + "\n");
}

// Without LC_COLLATE=C, the order (and so the bytes) follows the locale.
TEST_F(BuildStepTest, CollateCGivesTheSameBytesWhateverTheRestOfTheLocale)
{
    // 가, é and 一 order otherwise under ko_KR.UTF-8 than by their bytes.
#ifdef _WIN32
    const std::string capital = "C.lbm"; // B.lbm would be b.lbm on Windows
#else
    // Either capital comes before "Z" in byte order, so the expected text further down holds with
    // both.
    const std::string capital = "B.lbm";
#endif
    // Each file holds its own name, so the chunk's bytes spell out the order in which the files
    // were packed.
    for (const std::string name : {"a.lbm", capital.c_str(), "_x.lbm", "\xea\xb0\x80.lbm", "Z.lbm", "b.lbm",
                                   "\xc3\xa9.lbm", "\xe4\xb8\x80.lbm"})
        WriteFile(JoinPath(src, name), name);
    // LC_COLLATE goes before LANG and LC_ALL before both, so each of these sets orders by bytes,
    // whatever language the rest asks for.
    const std::vector<std::vector<std::string>> locales = {
        {"LC_COLLATE=C", "LANG=ko_KR.UTF-8"},
        {"LC_COLLATE=C", "LANG=de_DE.UTF-8"},
        {"LC_COLLATE=C", "LC_CTYPE=en_US.UTF-8", "LC_TIME=ko_KR.UTF-8"},
        {"LC_ALL=C"},
    };
    std::vector<TListing> outputs;
    for (const auto& locale : locales) {
        FreshFolder(out);
        ASSERT_EQ(RunPack({"-q", "-o", "out", "src"}, work.Path(), locale).Status, 0);
        outputs.push_back(Listing(out));
        EXPECT_EQ(outputs.back(), outputs.front()) << locale.back();
    }
    // In byte order: the capitals, "_" (0x5F), the small letters, and then the names that begin
    // with C3, E4 and EA.
    EXPECT_EQ(outputs.front().at("MixImage_1.dat"),
              "file:" + capital + "Z.lbm_x.lbma.lbmb.lbm\xc3\xa9.lbm\xe4\xb8\x80.lbm\xea\xb0\x80.lbm");

    // The counter-check: under these locales the same names have to come out in another order, or
    // the equal outputs above would prove nothing.
    for (const std::string lang : {"LANG=ko_KR.UTF-8", "LANG=en_US.UTF-8"}) {
        FreshFolder(out);
        ASSERT_EQ(RunPack({"-q", "-o", "out", "src"}, work.Path(), {lang}).Status, 0);
        EXPECT_NE(Listing(out), outputs.front()) << lang << " orders these names otherwise";
    }

    // --order=bytes is that order, whatever the locale; --order=locale the default.
    for (const auto& locale :
         std::vector<std::vector<std::string>>{{"LANG=ko_KR.UTF-8"}, {"LC_ALL=en_US.UTF-8"}}) {
        FreshFolder(out);
        // Here the option stands against the locale, even against LC_ALL, which overrides every
        // other locale variable.
        ASSERT_EQ(RunPack({"-q", "--order=bytes", "-o", "out", "src"}, work.Path(), locale).Status, 0);
        EXPECT_EQ(Listing(out), outputs.front()) << locale.front();
        FreshFolder(out);
        ASSERT_EQ(RunPack({"-q", "--order=locale", "-o", "out", "src"}, work.Path(), locale).Status, 0);
        const TListing byLocale = Listing(out);
        FreshFolder(out);
        ASSERT_EQ(RunPack({"-q", "-o", "out", "src"}, work.Path(), locale).Status, 0);
        EXPECT_EQ(Listing(out), byLocale) << locale.front();
        // Keeps the comparison before it honest: if the locale's order were the byte order, the
        // default could be either.
        EXPECT_NE(byLocale, outputs.front()) << locale.front();
    }
}

// What a build graph asks of the step: the files it writes, named before it
// runs; one depfile target; sources from a list; an output folder it makes.
TEST_F(BuildStepTest, ListOutputsNamesEveryFileTheRunWritesAndWritesNothing)
{
    // Three files of 600 bytes at size 1: two would need 1200 of 1024 bytes, so each gets a chunk
    // and the list has three.
    for (const std::string name : {"a.lbm", "b.lbm", "c.lbm"})
        WriteFile(JoinPath(src, name), Pattern(600, 1));
    // One set of options for both calls, so that the listing and the run differ in --list-outputs
    // alone.
    const std::vector<std::string> options = {"-y",         "-s",     "1",         "-o",     "new/res",
                                              "--manifest", "m.json", "--depfile", "pack.d", "src"};
    std::vector<std::string> listing = {"--list-outputs"};
    listing.insert(listing.end(), options.begin(), options.end());
    const TProgramResult listed = RunPack(listing, work.Path());
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    std::string outputs;
    for (const std::string name : {"MixImage_1.dat", "MixImage_2.dat", "MixImage_3.dat", "MixImageText.txt"})
        outputs += JoinPath("new/res", name) + "\n";
    // The order is part of the check: the chunks, the loader text, the manifest, the depfile, each
    // path as the command line spelled it.
    EXPECT_EQ(listed.Out, outputs + "m.json\npack.d\n");
    EXPECT_FALSE(Exists(work / "new")) << "--list-outputs made the output folder";
    EXPECT_FALSE(Exists(work / "m.json"));

    // The run writes exactly those, making the folder and its parent.
    ASSERT_EQ(RunPack(options, work.Path()).Status, 0);
    std::istringstream lines(listed.Out);
    std::set<std::string> named;
    for (std::string line; std::getline(lines, line);) {
        // Keeps the last part of the path. For "m.json" there is no separator, rfind gives npos,
        // and npos + 1 wraps round to 0, so the whole line is kept.
        named.insert(line.substr(line.rfind(PathSeparator) + 1));
        EXPECT_TRUE(Exists(work / line)) << line;
    }
    // The other direction: the loop above shows that what was listed exists, this one that what
    // exists was listed.
    for (const auto& [name, entry] : Listing(work / "new/res"))
        EXPECT_EQ(named.count(name), 1u) << name << " was written but not listed";
}

// A build graph can wait only for real files, so a manifest or depfile that goes to a stream, a
// device or a pipe is left out of the list. Each case expects the same two lines, the chunk and
// the loader text.
TEST_F(BuildStepTest, ListOutputsNamesFilesNotStreamsNorDevices)
{
    WriteFile(JoinPath(src, "a.lbm"), Pattern(600, 1));
    const std::string files = JoinPath("out", "MixImage_1.dat") + "\n" + JoinPath("out", "MixImageText.txt") +
                              "\n";
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
        // For the cases that need nothing on disk, so the loop can call Prepare without asking
        // whether there is one.
        std::function<void()> Prepare = [] {};
    };
    const std::vector<TCase> cases = {
        {"standard output", {"--manifest=-"}},
        {"standard output by name", {"--manifest=/dev/stdout", "--depfile=/dev/fd/1"}},
#ifndef _WIN32 // devices, named pipes and links are POSIX's here
        {"the null device", {"--manifest", NullDevice(), "--depfile", NullDevice()}},
        {"a named pipe",
         {"--manifest=m.pipe"},
         [&] { ASSERT_EQ(mkfifo((work / "m.pipe").c_str(), 0644), 0); }},
        {"a link to standard output",
         {"--manifest=m.json"},
         [&] { ASSERT_EQ(symlink("/dev/stdout", (work / "m.json").c_str()), 0); }},
        {"a link to a link to the null device",
         {"--manifest=m2.json"},
         [&] {
             // The link is made before the link it points to, which symlink allows. The name has
             // to be followed through both steps to find that it ends at a device.
             ASSERT_EQ(symlink("m.null", (work / "m2.json").c_str()), 0);
             ASSERT_EQ(symlink("/dev/null", (work / "m.null").c_str()), 0);
         }},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The work folder is not emptied between cases, so each case that makes a file uses a name
        // no other case has made.
        c.Prepare();
        std::vector<std::string> arguments = {"--list-outputs", "-o", "out"};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        arguments.push_back("src");
        const TProgramResult listed = RunPack(arguments, work.Path());
        EXPECT_EQ(listed.Status, 0) << listed.Err;
        EXPECT_EQ(listed.Out, files);
    }
}

TEST_F(BuildStepTest, TheDepfileNamesOneTargetTheLoaderTextOrTheOneGiven)
{
    WriteFile(JoinPath(src, "a b.lbm"), Pattern(70000, 1)); // two chunks: a chunk is no target
    WriteFile(JoinPath(src, "c.lbm"), "c");
    ASSERT_EQ(RunPack({"-q", "-o", "out", "--depfile", "pack.d", "--manifest", "m.json", "src"}, work.Path())
                  .Status,
              0);
    // '/' between the folders and the names, on Windows too, where make
    // and ninja read it as the build file spells the paths.
    const std::string ab = "src/a\\ b.lbm";
    const std::string c = "src/c.lbm";
    // The folder src is a prerequisite beside the images, so that a file added to or removed from
    // it counts as a change. Each prerequisite comes again as a target with no rule, which keeps
    // make from stopping when one of them has been deleted.
    EXPECT_EQ(ReadFile(work / "pack.d"), "out/MixImageText.txt: \\\n src \\\n " + ab + " \\\n " + c +
                                             "\n\nsrc:\n\n" + ab + ":\n\n" + c + ":\n");
    // The blank in "res stamp" has to come out escaped, or make would read two targets.
    ASSERT_EQ(RunPack({"-y", "-q", "-o", "out", "--depfile", "pack.d", "--depfile-target=res stamp", "src"},
                      work.Path())
                  .Status,
              0);
    // Compares the first line alone, as the target is the only thing the option changes.
    EXPECT_EQ(ReadFile(work / "pack.d").substr(0, ReadFile(work / "pack.d").find('\n')), "res\\ stamp: \\");
}

// Each case is run twice, with the sources from lists and with the same sources as operands, and
// the two outputs have to be equal.
TEST_F(BuildStepTest, FilesFromTakesSourcesOneALineOrEndedByNul)
{
#ifdef _WIN32
    const std::string odd = "new line.lbm"; // a Windows name cannot hold a line feed
#else
    const std::string odd = "new\nline.lbm";
#endif
    // The content is the name, so a file that is missing, extra or out of order changes the chunk.
    for (const std::string name : {"a.lbm", "b.lbm", odd.c_str(), "skipped.lbm"})
        WriteFile(JoinPath(src, name), name);
    // The empty line in the middle is to be passed over, not taken as a source with an empty name.
    // b.lbm stands before a.lbm although the operands below are the other way round, so the output
    // must not depend on the order of the sources.
    WriteFile(work / "lines", "src/b.lbm\n\nsrc/a.lbm\n");
    // The NUL is added as a character, because inside a string literal it would end the text
    // there. With this ending, a line feed can be part of a name.
    WriteFile(work / "ended-by-nul", "src/" + odd + '\0' + "src/a.lbm" + '\0');
    WriteFile(work / "more-lines", "src/skipped.lbm\n");
    // First the arguments that use lists, then the operands they have to equal. The third case
    // mixes a list with an operand, and both have to be taken.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--files-from=lines"}, {"src/a.lbm", "src/b.lbm"}},
        // Each list is taken, one after the other.
        {{"--files-from=lines", "--files-from=more-lines"}, {"src/a.lbm", "src/b.lbm", "src/skipped.lbm"}},
        {{"--files-from", "lines", "src/" + odd}, {"src/" + odd, "src/a.lbm", "src/b.lbm"}},
        {{"-0", "--files-from=ended-by-nul"}, {"src/" + odd, "src/a.lbm"}},
    };
    for (const auto& [listed, given] : cases) {
        SCOPED_TRACE(given.front());
        std::vector<std::string> fromList = {"-y", "-q", "-o", "out"};
        fromList.insert(fromList.end(), listed.begin(), listed.end());
        FreshFolder(out);
        const TProgramResult run = RunPack(fromList, work.Path());
        ASSERT_EQ(run.Status, 0) << run.Err;
        const TListing packed = Listing(out);
        std::vector<std::string> asOperands = {"-y", "-q", "-o", "out"};
        asOperands.insert(asOperands.end(), given.begin(), given.end());
        FreshFolder(out);
        ASSERT_EQ(RunPack(asOperands, work.Path()).Status, 0);
        EXPECT_EQ(packed, Listing(out));
    }
}

} // namespace

namespace {

#ifndef _WIN32
// Folders nested below the parent until the path is longer than PATH_MAX,
// made and removed relative to each other, since no path call reaches them.
class TDeepFolder {
public:
    explicit TDeepFolder(const std::string& parent) : FPath(parent)
    {
        // Always the deepest folder so far. Each call hands the system one short name relative to
        // it, so the length of the whole path never matters.
        int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
        // Each step adds 201 characters. With a PATH_MAX of 4096 and a parent of 16 characters, 20
        // steps give 4036 and the 21st gives 4237, where the loop ends.
        while (FPath.size() <= PATH_MAX) {
            EXPECT_EQ(mkdirat(fd, Step.c_str(), 0700), 0);
            const int next = openat(fd, Step.c_str(), O_RDONLY | O_DIRECTORY);
            // The folder above is let go once the next one is open, so the descent does not hold a
            // descriptor for each level.
            close(fd);
            fd = next;
            FPath += "/" + Step;
            ++FDepth;
        }
        // The image folder that the test names as "src", at the very bottom.
        EXPECT_EQ(mkdirat(fd, "src", 0700), 0);
        const int src = openat(fd, "src", O_RDONLY | O_DIRECTORY);
        const int image = openat(src, "a.lbm", O_WRONLY | O_CREAT, 0600);
        EXPECT_EQ(write(image, "a", 1), 1);
        close(image);
        close(src);
        close(fd);
        // The destructor has to start from a path that open still accepts, and FPath has grown too
        // long for that.
        FParent = parent;
    }
    ~TDeepFolder() { Remove(open(FParent.c_str(), O_RDONLY | O_DIRECTORY), Step, 0); }

    const std::string& Path() const { return FPath; }

private:
    // Everything the run may have left at the bottom goes too.
    void Remove(int parentFd, const std::string& name, int depth)
    {
        const int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY);
        // Depth counts from 0, so with 21 folders the bottom is depth 20, where 20 + 1 < 21 fails
        // and the files are removed instead of going further down.
        if (depth + 1 < FDepth) {
            Remove(fd, Step, depth + 1);
        } else {
            const int src = openat(fd, "src", O_RDONLY | O_DIRECTORY);
            unlinkat(src, "a.lbm", 0);
            close(src);
            // AT_REMOVEDIR removes empty folders only, as rmdir does, so the image inside has to
            // go first.
            unlinkat(fd, "src", AT_REMOVEDIR);
            for (const char* output : {"MixImage_1.dat", "MixImageText.txt"})
                unlinkat(fd, output, 0);
        }
        close(fd);
        // On the way back up: by now the folder's content is gone, so it can be removed by its
        // name in the parent.
        unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
        close(parentFd);
    }

    // 200 characters, below the usual limit of 255 for a single name, yet long enough to pass
    // PATH_MAX in about twenty levels.
    inline static const std::string Step = std::string(200, 'd');
    std::string FPath;
    std::string FParent;
    // How many Step folders the constructor made; Remove needs it to tell the bottom from the
    // levels above.
    int FDepth = 0;
};
#endif

TEST_F(BuildStepTest, ACurrentFolderLongerThanPathMaxIsAPathError)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows holds the current folder to MAX_PATH, so no program starts in a longer one";
#else
    // A local of the test, so it is destroyed before the fixture's temporary folder, which then
    // finds no overlong paths left in it.
    const TDeepFolder deep(work.Path());

    // The short name "src" can be opened from the current folder; it is the full path made from it
    // that is too long, and the message has to say so.
    const TProgramResult run = RunPack({"-y", "src"}, deep.Path());

    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "glimpak-pack: cannot open folder 'src': its full path is too long (" +
                           std::string(std::strerror(ENAMETOOLONG)) + ")\n");
#endif
}

} // namespace

namespace {

// A long file between two short ones, and a small tmpfs as the output folder:
// a run that ignored an abort would fill it and fail otherwise.
class LongFileSignalTest : public BuildStepTest {
protected:
    void SetUp() override
    {
        // First, because it makes out, and the mount below needs a folder to sit on.
        BuildStepTest::SetUp();
#ifdef _WIN32
        GTEST_SKIP() << "the output is a tmpfs mount and the signal comes from kill, both POSIX's "
                        "(product.windows_console_ctrl_c checks Ctrl+C)";
#else
        // 320 MiB has to lie between the two long files: the 256 MiB one fits with its neighbours,
        // the 4 GiB one does not.
        if (mount("tmpfs", out.c_str(), "tmpfs", 0, "size=320m") != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root: " << std::strerror(errno);
        mounted = true;
        WriteFile(JoinPath(src, "a.lbm"), Pattern(1000, 1));
        WriteFile(JoinPath(src, "c.lbm"), Pattern(1000, 3));
#endif
    }
#ifndef _WIN32
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, hence the flag. It runs before the members are
        // destroyed, so the mount is gone by the time the temporary folder is removed.
        if (mounted)
            umount(out.c_str());
    }

    // b.lbm, sparse: no disk, but every byte to copy.
    void MakeLongFile(std::int64_t length) const
    {
        const int fd = open((JoinPath(src, "b.lbm")).c_str(), O_WRONLY | O_CREAT, 0600);
        // Extending a file this way leaves a hole that reads as zero bytes.
        ASSERT_EQ(ftruncate(fd, length), 0);
        close(fd);
    }

    // Started with all three files in chunk 1; returns once b.lbm is being
    // copied into it, and fails the test if that does not come.
    void StartAndWaitForTheLongFile(std::unique_ptr<TRunningPack>& run) const
    {
        // A size of 8388608 KB is 8 GiB, more than the longest file used here, so that a.lbm,
        // b.lbm and c.lbm all go into one chunk. The result goes through a parameter because
        // ASSERT needs a function that returns void.
        run = std::make_unique<TRunningPack>(
            std::vector<std::string>{"--yes", "--size", "8388608", "--out", out, "src"}, work.Path());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        struct stat info {};
        // a.lbm comes first with 1000 bytes, so a chunk larger than that already holds bytes of
        // b.lbm. Until the program has made the chunk, stat fails and the loop goes on.
        while (stat(chunk.c_str(), &info) != 0 || info.st_size <= 1000) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "b.lbm was never being copied";
            usleep(100);
        }
    }

    const std::string chunk = JoinPath(out, "MixImage_1.dat");
    bool mounted = false;
#endif
};

// As a build server stops a job: no terminal, SIGTERM in the middle of a file.
TEST_F(LongFileSignalTest, OneSignalFinishesTheFileInHand)
{
#ifndef _WIN32 // SetUp skips there
    // 256 MiB, long enough to be caught in the middle and small enough to be finished on the
    // tmpfs.
    constexpr std::int64_t Long = std::int64_t{256} << 20;
    MakeLongFile(Long);
    std::unique_ptr<TRunningPack> run;
    // An ASSERT in a helper leaves the helper alone; this wrapper ends the test too, so no signal
    // is sent to a run that never got that far.
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheLongFile(run));
    run->Signal(SIGTERM);
    const TProgramResult result = run->Wait();

    // 128 and the signal's number, as shells report a program ended by a signal: 143 for SIGTERM,
    // which is 15.
    EXPECT_EQ(result.Status, 128 + SIGTERM);
    EXPECT_EQ(result.Err, "glimpak-pack: interrupted by SIGTERM after 2 files of 3; "
                          "MixImageText.txt covers the files packed\n");
    EXPECT_EQ(result.Out,
              "packed 2 files into 1 chunk, " + std::to_string(1000 + Long) + " bytes, in " + out + "\n");
    struct stat info {};
    ASSERT_EQ(stat(chunk.c_str(), &info), 0);
    // All of a.lbm and b.lbm and nothing of c.lbm: the file in hand is finished and the next is
    // not begun.
    EXPECT_EQ(info.st_size, 1000 + Long);
    const std::vector<TCut> cuts = Cuts(ReadFile(JoinPath(out, "MixImageText.txt")));
    // The loader text has to match the shortened chunk, with an entry for each file packed and
    // none for c.lbm, so that the output can be used as it is.
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[1].Base, "b");
    EXPECT_EQ(cuts[1].Length, Long);
#endif
}

TEST_F(LongFileSignalTest, ASecondSignalAbortsInTheMiddleOfTheFile)
{
#ifndef _WIN32 // SetUp skips there
    // Far more than the tmpfs holds.
    constexpr std::int64_t Huge = std::int64_t{4} << 30;
    MakeLongFile(Huge);
    std::unique_ptr<TRunningPack> run;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheLongFile(run));
    // Two pending signals of the same kind merge into one, so the second may be sent only after
    // the first has been delivered; otherwise the program could see a single SIGTERM and finish
    // the file.
    run->SignalAndAwaitDelivery(SIGTERM);
    run->Signal(SIGTERM);
    const TProgramResult result = run->Wait();

    EXPECT_EQ(result.Status, 128 + SIGTERM);
    // Before it, the warnings that a 4 GiB image does not fit a Java int.
    const std::string interrupted = "glimpak-pack: Interrupted: the output in " + out + " is incomplete\n";
    // The "int" that ends the last warning is part of the match, so that a message of another
    // kind, such as one about a full disk, cannot stand between the warnings and this line.
    EXPECT_TRUE(result.Err.ends_with("int\n" + interrupted)) << result.Err;
    EXPECT_EQ(result.Out, "");
    // With b.lbm cut short, a loader text would describe images that the chunk does not hold, so
    // none may be there.
    EXPECT_FALSE(Exists(JoinPath(out, "MixImageText.txt")));
    struct stat info {};
    ASSERT_EQ(stat(chunk.c_str(), &info), 0);
    EXPECT_LT(info.st_size, 1000 + Huge) << "b.lbm was copied to its end";
#endif
}

} // namespace

// glimpak-pack's options and figures for the phone, met as a build script
// meets them: the real program, real files, no terminal.
#include "core/Path.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <string>

namespace {

using nlohmann::json;

// Gives each test its own temporary folder with an empty src and out. The runs start in that
// folder, so the relative names in their arguments mean these two, while the checks use the full
// paths.
class PhoneFiguresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(FsPath(src));
        std::filesystem::create_directory(FsPath(out));
    }

    TTempDir work;
    const std::string src = work / "src";
    const std::string out = work / "out";
};

TEST_F(PhoneFiguresTest, BadValuesAreUsageErrors)
{
    WriteFile(JoinPath(src, "a.lbm"), "x");
    const std::pair<const char*, const char*> cases[] = {
        {"--java-class=1st", "invalid class name '1st' for '--java-class': '1st' is not a Java identifier"},
        {"--java-class=com..A", "invalid class name 'com..A' for '--java-class': it has an empty part"},
        {"--java-class=a.new", "invalid class name 'a.new' for '--java-class': 'new' is a Java keyword"},
        {"--java-class=com.game.Image",
         "invalid class name 'com.game.Image' for '--java-class': 'Image' is the "
         "name of javax.microedition.lcdui.Image, which the class uses"},
        {"--resource-path=res", "invalid resource path 'res' (a JAR folder from its root, such as /res/img, "
                                "without quotes, backslashes or empty, . or .. parts)"},
        {"--jar-budget=0", "invalid JAR budget '0' (a number of kilobytes above 0)"},
        {"--jar-budget=12k", "invalid JAR budget '12k' (a number of kilobytes above 0)"},
        {"--heap-budget=0", "invalid heap budget '0' (a number of kilobytes above 0)"},
        {"--heap-budget=-5", "invalid heap budget '-5' (a number of kilobytes above 0)"},
        {"--heap-budget=$", "invalid heap budget '$' (a number of kilobytes above 0)"},
    };
    for (const auto& [option, message] : cases) {
        const TProgramResult run = RunPack({option, "-o", "out", "src"}, work.Path());
        EXPECT_EQ(run.Status, 2) << option;
        EXPECT_EQ(run.Err, std::string("glimpak-pack: ") + message +
                               "\nTry 'glimpak-pack --help' for more information.\n");
        EXPECT_TRUE(std::filesystem::is_empty(FsPath(out)));
    }
}

TEST_F(PhoneFiguresTest, JavaClassTakesThePlaceOfTheFragment)
{
    WriteFile(JoinPath(src, "a.png"), PngHead(2, 2) + "rest");
    WriteFile(JoinPath(out, "Sprites.java"), "old");
    const TProgramResult refused = RunPack(
        {"--java-class=com.example.Sprites", "-o", "out", "src", "-t", "png"}, work.Path());
    EXPECT_EQ(refused.Status, 3) << "an existing class is asked about like the fragment";
    EXPECT_EQ(ReadFile(JoinPath(out, "Sprites.java")), "old");

    const TProgramResult run = RunPack({"--java-class=com.example.Sprites", "--resource-path=/img/", "-y",
                                        "-o", "out", "--depfile", "pack.d", "-t", "png", "src"},
                                       work.Path());
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_FALSE(Exists(JoinPath(out, "MixImageText.txt")));
    const std::string text = ReadFile(JoinPath(out, "Sprites.java"));
    EXPECT_NE(text.find("package com.example;\r\n"), std::string::npos) << "CR LF, as the fragment";
    EXPECT_NE(text.find("read(owner, \"/img/MixImage_1.dat\", 37);"), std::string::npos);
    EXPECT_EQ(ReadFile(work / "pack.d").rfind("out/Sprites.java:", 0), 0u);

    const TProgramResult plan = RunPack(
        {"--plan", "--format=json", "--java-class=Sprites", "-o", "out", "-t", "png", "src"}, work.Path());
    EXPECT_EQ(json::parse(plan.Out)["loader_text"], "Sprites.java");

#ifndef _WIN32 // where MAX_PATH holds 260 characters for the whole path
    // As long as javac takes it: NAME.class is 255 bytes, the text's part
    // file leaves out ".java".
    const std::string longest(249, 'L');
    const TProgramResult longRun = RunPack(
        {"--java-class=com." + longest, "-y", "-o", "out", "-t", "png", "src"}, work.Path());
    EXPECT_EQ(longRun.Status, 0) << longRun.Err;
    EXPECT_TRUE(Exists(JoinPath(out, longest + ".java")));
#endif
}

// The class goes where javac looks for it, in its package's folders of the
// source tree, while the chunks stay in --out; every output list names it.
TEST_F(PhoneFiguresTest, JavaOutWritesTheClassIntoTheSourceTree)
{
    WriteFile(JoinPath(src, "a.png"), PngHead(2, 2) + "rest");
    const std::vector<std::string> options = {
        "--java-class=game.gfx.Sprites", "--java-out=java", "-o", "out", "-t", "png"};
    const auto with = [&options](std::vector<std::string> more) {
        more.insert(more.begin(), options.begin(), options.end());
        more.push_back("src");
        return more;
    };
    const std::string java = JoinPath(JoinPath(JoinPath("java", "game"), "gfx"), "Sprites.java");

    const TProgramResult listed = RunPack(with({"--list-outputs"}), work.Path());
    EXPECT_EQ(listed.Out, JoinPath("out", "MixImage_1.dat") + "\n" + java + "\n");
    const TProgramResult run = RunPack(with({"--depfile=pack.d", "--manifest=out/m.json"}), work.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(ReadFile(work / java).find("package game.gfx;\r\n"), std::string::npos);
    EXPECT_FALSE(Exists(JoinPath(out, "Sprites.java")));
    EXPECT_TRUE(Exists(JoinPath(out, "MixImage_1.dat")));
    // A depfile joins with '/', which make and ninja read on Windows too.
    EXPECT_EQ(ReadFile(work / "pack.d").rfind("java/game/gfx/Sprites.java:", 0), 0u)
        << ReadFile(work / "pack.d");
    const json manifest = json::parse(ReadFile(JoinPath(out, "m.json")));
    EXPECT_EQ(manifest["loader_text"], "Sprites.java");
    EXPECT_EQ(manifest["loader_text_path"], java);

    WriteFile(work / java, "old");
    const TProgramResult refused = RunPack(with({}), work.Path());
    EXPECT_EQ(refused.Status, 3) << "the class in the source tree is asked about as beside the chunks";
    EXPECT_EQ(ReadFile(work / java), "old");

    // A class of no package, sent to the chunks' own folder, is written there.
    const TProgramResult beside = RunPack(
        {"--java-class=Sprites", "--java-out=out", "-o", "out", "-y", "-t", "png", "src"}, work.Path());
    EXPECT_EQ(beside.Status, 0) << beside.Err;
    EXPECT_TRUE(Exists(JoinPath(out, "Sprites.java")));

    const TProgramResult alone = RunPack({"--java-out=java", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(alone.Status, 2);
    EXPECT_EQ(alone.Err, "glimpak-pack: option '--java-out' only goes with '--java-class'\n"
                         "Try 'glimpak-pack --help' for more information.\n");
}

// Sizes from the images' headers, the largest chunk, each chunk's deflated
// size; in the plan's text and JSON, in the manifest and after the run.
TEST_F(PhoneFiguresTest, WhatThePackCosts)
{
    // a.png has 33 + 600 bytes, b.png 33 + 200 and c.lbm 100: 966 in all, which fits the 1024 of
    // one chunk and so is the peak. The pixels are 10 * 20 + 3 * 3 = 209, which take 418 bytes at
    // 2 bytes each and 836 at 4.
    WriteFile(JoinPath(src, "a.png"), PngHead(10, 20) + Pattern(600, 1));
    WriteFile(JoinPath(src, "b.png"), PngHead(3, 3) + Pattern(200, 2));
    WriteFile(JoinPath(src, "c.lbm"), Pattern(100, 3)); // no bitmap header: its size is not told
    // The line stops before the deflated total, which depends on the compressor; the total is
    // taken from the JSON plan and put after it below.
    const std::string line =
        "on the phone: 966 bytes of heap at the peak for the array of MixImage_1.dat; the images "
        "decoded take 418 bytes at 16 bits per pixel, 836 bytes at 32 (1 image of a size "
        "their header does not tell); the chunks take ";

    const TProgramResult plan = RunPack({"--plan", "-t", "both", "-s", "1", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(plan.Status, 0) << plan.Err;
    EXPECT_NE(plan.Out.find("\n" + line), std::string::npos) << plan.Out;

    const TProgramResult jsonPlan = RunPack(
        {"--plan", "--format=json", "-t", "both", "-s", "1", "-o", "out", "src"}, work.Path());
    const json planned = json::parse(jsonPlan.Out);
    const json& cost = planned["cost"];
    EXPECT_EQ(cost["peak_heap_bytes"], 966);
    EXPECT_EQ(cost["peak_heap_chunk"], "MixImage_1.dat");
    EXPECT_EQ(cost["decoded_bytes_16bpp"], 418);
    EXPECT_EQ(cost["decoded_bytes_32bpp"], 836);
    EXPECT_EQ(cost["images_of_unknown_size"], 1);
    std::int64_t deflated = 0;
    for (const json& chunk : planned["chunks"]) {
        EXPECT_GT(chunk["deflated"].get<std::int64_t>(), 0);
        deflated += chunk["deflated"].get<std::int64_t>();
    }
    EXPECT_EQ(cost["deflated_bytes"], deflated);
    EXPECT_EQ(planned["images"][0]["cost"]["width"], 10);
    EXPECT_EQ(planned["images"][0]["cost"]["decoded_bytes_32bpp"], 800);
    EXPECT_TRUE(planned["images"][2]["cost"]["width"].is_null());

    const TProgramResult run = RunPack({"-t", "both", "-s", "1", "-o", "out", "--manifest", "m.json", "src"},
                                       work.Path());
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\n" + line + std::to_string(deflated) + " bytes of the JAR deflated\n"),
              std::string::npos)
        << run.Out;
    // The manifest of the finished run must carry the same cost object as the plan made before it.
    EXPECT_EQ(json::parse(ReadFile(work / "m.json"))["cost"], cost);

    // -y is needed now, because the run above left its files in out.
    const TProgramResult quiet = RunPack({"-q", "-y", "-t", "both", "-s", "1", "-o", "out", "src"},
                                         work.Path());
    EXPECT_EQ(quiet.Out, "");
}

TEST_F(PhoneFiguresTest, JarBudget)
{
    // Noise, which deflate cannot shrink: well over 1 KB in the JAR.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    WriteFile(JoinPath(src, "a.lbm"), noise);
    // The number forms of --size: 100 as hexadecimal.
    const TProgramResult within = RunPack({"--jar-budget=0x64", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(within.Status, 0);
    EXPECT_EQ(within.Err, "");

    const TProgramResult over = RunPack({"--jar-budget=1", "-y", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(over.Status, 0);
    EXPECT_EQ(over.Err.rfind("glimpak-pack: warning: the chunks deflate to ", 0), 0u) << over.Err;
    EXPECT_NE(over.Err.find(" bytes in the JAR, more than the --jar-budget of 1 KB (1024 bytes)\n"),
              std::string::npos);

    std::filesystem::remove_all(FsPath(out));
    std::filesystem::create_directory(FsPath(out));
    const TProgramResult strict = RunPack({"--jar-budget=1", "--strict", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(strict.Status, 4);
    EXPECT_TRUE(std::filesystem::is_empty(FsPath(out))) << "--strict holds the budget before writing";

    // The class counts too: the 5,000 bytes of noise fit 5 KB, not with the class's
    // thousand bytes and more.
    const TProgramResult fragment = RunPack({"--jar-budget=5", "--strict", "--plan", "src"}, work.Path());
    EXPECT_EQ(fragment.Status, 0) << fragment.Err;
    EXPECT_EQ(fragment.Out.find("the class takes"), std::string::npos);
    const TProgramResult withClass = RunPack(
        {"--jar-budget=5", "--strict", "--plan", "--java-class=Sprites", "src"}, work.Path());
    EXPECT_EQ(withClass.Status, 4);
    EXPECT_NE(withClass.Err.find("warning: the chunks and the class deflate to "), std::string::npos)
        << withClass.Err;
    EXPECT_NE(withClass.Out.find("\nthe class takes about "), std::string::npos) << withClass.Out;
}

// An image that decodes to more than the heap budget is warned of, before
// the run and as it packs; the budget takes the number forms of --size.
TEST_F(PhoneFiguresTest, HeapBudget)
{
    WriteFile(JoinPath(src, "big.png"), PngHead(10000, 10000) + "rest");
    WriteFile(JoinPath(src, "small.png"), PngHead(512, 513) + "rest");
    const std::string warning =
        "glimpak-pack: warning: " + JoinPath(src, "big.png") +
        ": is 10000x10000 pixels, 400000000 bytes decoded at 4 bytes a pixel, more than "
        "the heap budget of 2048 KB: a phone with that heap runs out of memory cutting "
        "it, and the loader stops there with an IOException that names it\n";
    for (const char* yes : {"-y", "--strict"}) {
        const TProgramResult run = RunPack({yes, "-t", "png", "-o", "out", "src"}, work.Path());
        EXPECT_EQ(run.Err.substr(0, warning.size()), warning) << yes;
    }
    const TProgramResult lower = RunPack({"-y", "--heap-budget=$400", "-t", "png", "-o", "out", "src"},
                                         work.Path());
    EXPECT_EQ(lower.Status, 0);
    EXPECT_NE(lower.Err.find(JoinPath(src, "small.png") +
                             ": is 512x513 pixels, 1050624 bytes decoded at 4 "
                             "bytes a pixel, more than the heap budget of 1024 KB"),
              std::string::npos)
        << lower.Err;
    const TProgramResult higher = RunPack({"-y", "--heap-budget=400000", "-t", "png", "-o", "out", "src"},
                                          work.Path());
    EXPECT_EQ(higher.Err, "");
}

// The fragment keeps names and the resource path as they are, and says how to
// compile them; the class writes them as \uXXXX, and --strict has nothing to
// warn of.
TEST_F(PhoneFiguresTest, EncodingNoticeForTheFragmentOnly)
{
    WriteFile(JoinPath(src, "a.png"), PngHead(2, 2) + "rest");
    const TProgramResult fragment = RunPack(
        {"-y", "--resource-path=/r\xc3\xa9s", "-t", "png", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(fragment.Status, 0);
    EXPECT_EQ(fragment.Err,
              "glimpak-pack: warning: MixImageText.txt reads the chunks from a resource path that is "
              "not ASCII (/r\xc3\xa9s): compile it with 'javac -encoding UTF-8'\n");
    EXPECT_NE(ReadFile(JoinPath(out, "MixImageText.txt")).find("\"/r\xc3\xa9s/MixImage_1.dat\""),
              std::string::npos);

    WriteFile(JoinPath(src, "\xed\x95\x9c x-y.png"), PngHead(2, 2) + "rest");
    const TProgramResult strictFragment = RunPack({"-y", "--strict", "-t", "png", "-o", "out", "src"},
                                                  work.Path());
    EXPECT_EQ(strictFragment.Status, 4) << "the fragment's names do not compile";
    const TProgramResult strictClass = RunPack({"-y", "--strict", "--java-class=game.S\xc3\xa9",
                                                "--resource-path=/r\xc3\xa9s", "-t", "png", "-o", "out",
                                                "src"},
                                               work.Path());
    EXPECT_EQ(strictClass.Status, 0) << strictClass.Err;
    EXPECT_EQ(strictClass.Err, "");
    const std::string text = ReadFile(JoinPath(out, "S\xc3\xa9.java"));
    EXPECT_NE(text.find("public final class S\\u00e9\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tpublic static Image img\\ud55c_x_y;\r\n"), std::string::npos);
    EXPECT_NE(text.find("read(owner, \"/r\\u00e9s/MixImage_1.dat\", "), std::string::npos);
}

// The chunks' JAR size as the run works it out while it writes them: equal
// to the plan's, which deflates the sources; an empty chunk is stored, 0
// bytes, as jar stores an empty file; past the bound of a phone's pack the
// figure is left out, saying how to have it, unless --jar-budget asks.
TEST_F(PhoneFiguresTest, TheJarFigureDuringTheRun)
{
    const auto chunks = [](const json& manifest) {
        std::vector<std::int64_t> sizes;
        for (const json& chunk : manifest["chunks"])
            sizes.push_back(chunk["deflated"].get<std::int64_t>());
        return sizes;
    };
    const auto runInto = [&](const std::vector<std::string>& options) {
        std::filesystem::remove_all(FsPath(out));
        std::vector<std::string> arguments{"-y", "-t",  "png",        "-s",    "64",
                                           "-o", "out", "--manifest", "m.json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("src");
        const TProgramResult run = RunPack(arguments, work.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        return std::pair{run, json::parse(ReadFile(work / "m.json"))};
    };
    // The first file larger than the chunk: MixImage_1.dat stays empty.
    WriteFile(JoinPath(src, "a.png"), PngHead(8, 8) + Pattern(70000, 1));
    WriteFile(JoinPath(src, "b.png"), PngHead(8, 8) + std::string(30000, 'b'));
    WriteFile(JoinPath(src, "c.png"), PngHead(8, 8) + Pattern(40000, 3));
    const json plan = json::parse(
        RunPack({"--plan", "--format=json", "-t", "png", "-s", "64", "-o", "out", "src"}, work.Path()).Out);
    const auto [small, manifest] = runInto({});
    EXPECT_EQ(chunks(manifest), chunks(plan));
    ASSERT_EQ(chunks(manifest).size(), 4u);
    EXPECT_EQ(chunks(manifest)[0], 0);
    EXPECT_EQ(manifest["cost"]["deflated_bytes"], plan["cost"]["deflated_bytes"]);
    EXPECT_NE(small.Out.find("; the chunks take " + plan["cost"]["deflated_bytes"].dump() +
                             " bytes of the JAR deflated\n"),
              std::string::npos)
        << small.Out;

    // Past 4 MiB of chunks.
    for (int i = 0; i < 5; ++i)
        WriteFile(JoinPath(src, "big" + std::to_string(i) + ".png"),
                  PngHead(8, 8) + Pattern(1 << 20, 10 + i));
    const auto [large, unmeasured] = runInto({});
    EXPECT_NE(large.Out.find("; the chunks' size in the JAR is left out above 4 MiB, more than a phone takes "
                             "(--jar-budget=KB or --plan works it out)\n"),
              std::string::npos)
        << large.Out;
    EXPECT_TRUE(unmeasured["cost"]["deflated_bytes"].is_null());
    // Without --yes the listing tells the sizes, and the run knows it at once.
    std::filesystem::remove_all(FsPath(out));
    const TProgramResult told = RunPack({"-t", "png", "-s", "64", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(told.Status, 0) << told.Err;
    EXPECT_NE(told.Out.find("; the chunks' size in the JAR is left out above 4 MiB"), std::string::npos)
        << told.Out;
    const json largePlan = json::parse(
        RunPack({"--plan", "--format=json", "-t", "png", "-s", "64", "-o", "out", "src"}, work.Path()).Out);
    const auto [budgeted, measured] = runInto({"--jar-budget=100000"});
    EXPECT_EQ(chunks(measured), chunks(largePlan));
    EXPECT_EQ(measured["cost"]["deflated_bytes"], largePlan["cost"]["deflated_bytes"]);
}

// A pack whose first file makes it look far larger than a phone's is not
// deflated as it is written; within the bound after all, its chunks as
// written give the figure, the same as the plan's, into an empty folder and
// over its own output (its chunks then left as they are).
TEST_F(PhoneFiguresTest, TheJarFigureOfAPackThatLookedLargerAtFirst)
{
    WriteFile(JoinPath(src, "a0.png"), PngHead(8, 8) + Pattern(std::size_t{3} << 20, 5));
    for (int i = 1; i <= 300; ++i)
        WriteFile(JoinPath(src, "b" + std::to_string(1000 + i) + ".png"),
                  PngHead(8, 8) + std::string(static_cast<std::size_t>(i), static_cast<char>('a' + i % 26)));
    const json plan = json::parse(
        RunPack({"--plan", "--format=json", "-t", "png", "-s", "64", "-o", "out", "src"}, work.Path()).Out);
    ASSERT_TRUE(plan["cost"]["deflated_bytes"].is_number()) << plan.dump();
    std::filesystem::remove_all(FsPath(out));
    for (const char* run : {"into an empty folder", "over its own output"}) {
        SCOPED_TRACE(run);
        const TProgramResult packed = RunPack(
            {"-y", "-t", "png", "-s", "64", "-o", "out", "--manifest", "m.json", "src"}, work.Path());
        EXPECT_EQ(packed.Status, 0) << packed.Err;
        const json manifest = json::parse(ReadFile(work / "m.json"));
        EXPECT_EQ(manifest["chunks"], plan["chunks"]);
        EXPECT_EQ(manifest["cost"]["deflated_bytes"], plan["cost"]["deflated_bytes"]);
        EXPECT_NE(packed.Out.find("; the chunks take " + plan["cost"]["deflated_bytes"].dump() +
                                  " bytes of the JAR deflated\n"),
                  std::string::npos)
            << packed.Out;
    }
}

// A re-run leaves its unchanged chunks as they are, unwritten: the JAR
// figure still counts them, as a run into an empty folder does.
TEST_F(PhoneFiguresTest, TheJarFigureOfARerunCountsTheChunksLeftAlone)
{
    const auto packed = [&]() {
        const TProgramResult run = RunPack(
            {"-y", "-t", "png", "-s", "4", "-o", "out", "--manifest", "m.json", "src"}, work.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        const json manifest = json::parse(ReadFile(work / "m.json"));
        std::vector<std::int64_t> sizes;
        for (const json& chunk : manifest["chunks"])
            sizes.push_back(chunk["deflated"].get<std::int64_t>());
        return sizes;
    };
    for (int i = 0; i < 6; ++i)
        WriteFile(JoinPath(src, "s" + std::to_string(i) + ".png"),
                  PngHead(8, 8) + Pattern(1500 + 100 * i, i));
    const std::vector<std::int64_t> first = packed();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(packed(), first) << "an unchanged re-run";
    // The same size, other bytes: only its chunk is written again.
    WriteFile(JoinPath(src, "s0.png"), PngHead(8, 8) + std::string(1500, 'z'));
    const std::vector<std::int64_t> rerun = packed();
    std::filesystem::remove_all(FsPath(out));
    EXPECT_EQ(rerun, packed()) << "a re-run with one image changed, against a run into an empty folder";
    EXPECT_LT(rerun[0], first[0]);
}

// Short of memory or descriptors, the pack is whole and its status 0; the
// figure is there, or the line says why not; a budget is checked, or the run
// fails saying it could not be.
TEST_F(PhoneFiguresTest, TheJarFigureShortOfMemoryOrDescriptors)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the limits are set by ulimit -v and ulimit -n, which Windows does not have";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need more address space than any of these limits leaves";
#else
    // Noise, which deflate cannot shrink: well over 1 KB in the JAR.
    for (int i = 0; i < 40; ++i)
        WriteFile(JoinPath(src, "i" + std::to_string(i) + ".png"), PngHead(8, 8) + Pattern(3000, i));
    const TProgramResult whole = RunPack({"-q", "-y", "-t", "png", "-s", "16", "-o", "out", "src"},
                                         work.Path());
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    const std::string packed = ReadFile(JoinPath(out, "MixImage_3.dat"));
    const std::vector<std::string> run{"-y", "-t", "png", "-s", "16", "-o", "out", "src"};
    std::vector<std::string> budgeted = run;
    budgeted.insert(budgeted.begin(), "--jar-budget=1");
    for (const std::size_t kib : {16000, 30000, 60000}) {
        SCOPED_TRACE(kib);
        std::filesystem::remove_all(FsPath(out));
        const TProgramResult limited = RunPackWithMemoryLimit(run, work.Path(), kib * 1024);
        EXPECT_EQ(limited.Status, 0) << limited.Err;
        EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_3.dat")), packed);
        EXPECT_TRUE(limited.Out.find(" bytes of the JAR deflated\n") != std::string::npos ||
                    limited.Out.find("not enough memory") != std::string::npos)
            << limited.Out;
        const TProgramResult checked = RunPackWithMemoryLimit(budgeted, work.Path(), kib * 1024);
        EXPECT_TRUE(checked.Status == 0
                        ? checked.Err.find("more than the --jar-budget of 1 KB") != std::string::npos
                        : checked.Err.find("Cannot check the --jar-budget") != std::string::npos)
            << checked.Status << " " << checked.Err;
    }
    // The fewest descriptors a quiet run packs with (the test's own open
    // ones count), and a few more.
    std::size_t fewest = 4;
    for (; fewest < 64; ++fewest) {
        std::filesystem::remove_all(FsPath(out));
        std::vector<std::string> quiet = run;
        quiet.insert(quiet.begin(), "-q");
        if (RunPackWithDescriptorLimit(quiet, work.Path(), fewest).Status == 0)
            break;
    }
    for (std::size_t descriptors = fewest; descriptors < fewest + 4; ++descriptors) {
        SCOPED_TRACE(descriptors);
        for (const bool strict : {false, true}) {
            std::filesystem::remove_all(FsPath(out));
            std::vector<std::string> arguments = budgeted;
            if (strict)
                arguments.insert(arguments.begin(), "--strict");
            const TProgramResult limited = RunPackWithDescriptorLimit(arguments, work.Path(), descriptors);
            EXPECT_EQ(limited.Status, strict ? 4 : 0) << limited.Err;
            EXPECT_NE(limited.Err.find("more than the --jar-budget of 1 KB"), std::string::npos)
                << limited.Err;
        }
    }
#endif
}

// A note is about what only some phones refuse: shown, but no warning.
TEST_F(PhoneFiguresTest, NotesDoNotFailStrict)
{
    std::string laced = PngHead(4, 4);
    laced[24] = 16;
    laced[28] = 1;
    WriteFile(JoinPath(src, "a.png"), laced);
    const TProgramResult run = RunPack({"--strict", "-t", "png", "-o", "out", "src"}, work.Path());
    EXPECT_EQ(run.Status, 0);
    const std::string image = JoinPath(src, "a.png");
    EXPECT_EQ(run.Err, "glimpak-pack: note: " + image +
                           ": is an interlaced PNG, which some older phones cannot "
                           "decode\nglimpak-pack: note: " +
                           image +
                           ": has 16-bit samples, which some older phones "
                           "cannot decode\n");
    EXPECT_TRUE(Exists(JoinPath(out, "MixImage_1.dat")));
}

// Answered beforehand, a run checks each image as it packs it: the same
// warnings as --strict gives, in the same order, the file larger than the
// chunk size among them, and the same figures in the manifest as a run that
// checks them first, since it may stop on a question.
TEST_F(PhoneFiguresTest, ImageChecksDuringTheRunTellWhatTheChecksBeforeItTell)
{
    std::string laced = PngHead(4, 4);
    laced[28] = 1;
    // Under --size 2 the limit is 2048 bytes. a.png holds a GIF's signature, b.png nothing and
    // e.png a JPEG's, so these three tell no size; d.png with 3033 bytes and e.png with 70004 are
    // over the limit.
    WriteFile(JoinPath(src, "a.png"), "GIF89a" + Pattern(100, 1));
    WriteFile(JoinPath(src, "b.png"), "");
    WriteFile(JoinPath(src, "c.png"), laced);
    WriteFile(JoinPath(src, "d.png"), PngHead(30, 20) + Pattern(3000, 2));
    WriteFile(JoinPath(src, "e.png"), std::string("\xff\xd8\xff\xe0") + Pattern(70000, 3));
    WriteFile(JoinPath(src, "f.png"), PngHead(7, 9));
    // Each run into an empty "out": what it printed, and what it wrote.
    const auto run = [&](std::vector<std::string> arguments, std::string& written) {
        std::filesystem::remove_all(FsPath(out));
        std::filesystem::remove(FsPath(work / "m.json"));
        arguments.insert(arguments.end(),
                         {"-t", "png", "--size", "2", "-o", "out", "--manifest", "m.json", "src"});
        const TProgramResult result = RunPack(arguments, work.Path());
        // "../m.json" leads from out to the manifest beside it. A file that is not there adds
        // nothing, so an empty text means that none of these was written.
        for (const std::string name : {"MixImage_1.dat", "MixImage_4.dat", "MixImageText.txt", "../m.json"})
            if (Exists(JoinPath(out, name)))
                written += ReadFile(JoinPath(out, name));
        return result;
    };
    std::string none;
    const TProgramResult strict = run({"--strict"}, none);
    EXPECT_EQ(strict.Status, 4);
    EXPECT_EQ(none, "");
    const std::string refusal = "glimpak-pack: 5 warnings under --strict; nothing was written\n";
    ASSERT_TRUE(strict.Err.ends_with(refusal)) << strict.Err;
    const std::string warnings = strict.Err.substr(0, strict.Err.size() - refusal.size());
    EXPECT_NE(warnings.find(JoinPath(src, "d.png") + ": is 3033 bytes, more than the chunk size"),
              std::string::npos);

    std::string writtenDuring;
    const TProgramResult during = run({"--yes"}, writtenDuring);
    EXPECT_EQ(during.Status, 0) << during.Err;
    EXPECT_EQ(during.Err, warnings);
    EXPECT_NE(during.Out.find("(3 images of a size their header does not tell)"), std::string::npos);
    std::string writtenFirst;
    const TProgramResult first = run({}, writtenFirst);
    EXPECT_EQ(first.Status, 0) << first.Err;
    EXPECT_EQ(during.Out, first.Out);
    // Guards the comparison after it: two manifests without figures would be equal too. There is
    // no space after the colon, as elements are dumped without indentation.
    EXPECT_NE(writtenDuring.find("\"width\":30"), std::string::npos) << writtenDuring;
    EXPECT_EQ(writtenDuring, writtenFirst);
}

} // namespace

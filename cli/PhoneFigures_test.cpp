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
        {"--resource-path=res", "invalid resource path 'res' (a JAR folder from its root, such as /res/img, "
                                "without quotes, backslashes or empty, . or .. parts)"},
        {"--jar-budget=0", "invalid JAR budget '0' (a number of kilobytes above 0)"},
        {"--jar-budget=12k", "invalid JAR budget '12k' (a number of kilobytes above 0)"},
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
}

// Sizes from the images' headers, the largest chunk, each chunk's deflated
// size; in the plan's text and JSON, in the manifest and after the run.
TEST_F(PhoneFiguresTest, WhatThePackCosts)
{
    WriteFile(JoinPath(src, "a.png"), PngHead(10, 20) + Pattern(600, 1));
    WriteFile(JoinPath(src, "b.png"), PngHead(3, 3) + Pattern(200, 2));
    WriteFile(JoinPath(src, "c.lbm"), Pattern(100, 3)); // no bitmap header: its size is not told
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
    EXPECT_EQ(json::parse(ReadFile(work / "m.json"))["cost"], cost);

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
    const TProgramResult within = RunPack({"--jar-budget=100", "-o", "out", "src"}, work.Path());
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
                           ": is an interlaced PNG, which many MIDP phones cannot "
                           "decode\nglimpak-pack: note: " +
                           image +
                           ": has 16-bit samples, which many MIDP phones "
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
    EXPECT_NE(writtenDuring.find("\"width\":30"), std::string::npos) << writtenDuring;
    EXPECT_EQ(writtenDuring, writtenFirst);
}

} // namespace

// glimpak-pack.exe driven as a Windows build script drives it: Korean names,
// drive paths, forward slashes, the "\\?\" form and paths longer than 260
// characters, and the same bytes as on Linux under byte order.
#include "testsupport/ProgramRun.h"

#include "core/Path.h"
#include "testsupport/TestSupport.h"
#include "core/Utf16.h"
#include "core/Version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>
#include <map>

namespace {

// Byte order, as on Linux under C.UTF-8: the chunks then hold the files in
// the order of their names' UTF-8 bytes.
const std::vector<std::string> ByteOrder{"LC_ALL=C.UTF-8"};

class WindowsPackTest : public ::testing::Test {
protected:
    // Korean-named images in a folder, by name; the map's order is the
    // names' byte order.
    std::map<std::string, std::string> MakeImages(const std::string& folder)
    {
        const std::map<std::string, std::string> images{
            {"가.png", Pattern(700, 1)}, {"사진_01.png", Pattern(600, 2)}, {"한글이름.png", Pattern(1500, 3)},
            {"Z.png", Pattern(300, 4)},  {"a.png", Pattern(200, 5)},
        };
        std::filesystem::create_directories(FsPath(folder));
        for (const auto& [name, bytes] : images)
            WriteFile(JoinPath(folder, name), bytes);
        return images;
    }

    static std::string Concatenated(const std::map<std::string, std::string>& images)
    {
        std::string all;
        for (const auto& [name, bytes] : images)
            all += bytes;
        return all;
    }

    TTempDir work;
};

TEST_F(WindowsPackTest, EveryFormOfPathPacksTheSameBytesInByteOrder)
{
    const std::string images = JoinPath(work.Path(), "이미지");
    const std::map<std::string, std::string> files = MakeImages(images);
    std::string forward = images;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    const std::pair<std::string, std::string> forms[] = {
        {"drive", images},
        {"forward slashes", forward},
        {"\\\\?\\ form", "\\\\?\\" + images},
        {"relative", "이미지"},
    };
    std::string firstText;
    int outputs = 0;
    for (const auto& [form, path] : forms) {
        const std::string out = JoinPath(work.Path(), "out " + std::to_string(++outputs));
        MakeFolder(out);
        // --order=bytes under the Korean locale gives the same order as C.UTF-8.
        const TProgramResult run = RunPack({"--order=bytes", "-t", "png", "-s", "100", "-o", out, path},
                                           work.Path());
        ASSERT_EQ(run.Status, 0) << form << ": " << run.Err;
        EXPECT_EQ(run.Err.find('\r'), std::string::npos) << "no progress line without a console: " << run.Err;
        EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_1.dat")), Concatenated(files)) << form;
        const std::string text = ReadFile(JoinPath(out, "MixImageText.txt"));
        EXPECT_NE(text.find("\xEC\x82\xAC\xEC\xA7\x84_01"), std::string::npos)
            << "the name as UTF-8: " << form;
        EXPECT_NE(text.find("\r\n"), std::string::npos);
        if (firstText.empty())
            firstText = text;
        EXPECT_EQ(text, firstText) << form;
    }
}

// Past MAX_PATH only the "\\?\" form reaches a file; the program takes the
// path as given and uses that form itself.
TEST_F(WindowsPackTest, FoldersDeeperThanMaxPathPack)
{
    std::string deep = work.Path();
    while (deep.size() < 300)
        deep = JoinPath(deep, std::string(40, 'd') + "폴더");
    const std::map<std::string, std::string> files = MakeImages(deep);
    const std::string out = JoinPath(deep, "out");
    MakeFolder(out);
    const TProgramResult run = RunPack({"-t", "png", "-s", "100", "-o", out, deep}, work.Path(), ByteOrder);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile("\\\\?\\" + JoinPath(out, "MixImage_1.dat")), Concatenated(files));
    EXPECT_NE(run.Out.find("packed 5 files into 1 chunk"), std::string::npos) << run.Out;
}

// Standard output keeps its line ends as written, as a build script reading
// it on Linux would see them; usage errors keep their status.
TEST_F(WindowsPackTest, OutputsAndStatusesAsOnLinux)
{
    const std::string version = RunPack({"--version"}, work.Path()).Out;
    EXPECT_EQ(version.rfind("glimpak-pack (GLIMPAK) " GLIMPAK_VERSION "\n", 0), 0u) << version;
    EXPECT_EQ(version.find('\r'), std::string::npos) << "line feeds only";
    const TProgramResult bad = RunPack({"--size"}, work.Path());
    EXPECT_EQ(bad.Status, 2);
    const TProgramResult missing = RunPack({"C:\\no such folder"}, work.Path());
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("cannot access 'C:\\no such folder'"), std::string::npos) << missing.Err;
}

// Without a console nobody is asked: an existing output is kept unless -y.
TEST_F(WindowsPackTest, ExistingOutputIsKeptWithoutAConsoleUnlessYes)
{
    const std::string images = JoinPath(work.Path(), "images");
    const std::map<std::string, std::string> files = MakeImages(images);
    WriteFile(JoinPath(work.Path(), "MixImage_1.dat"), "old");
    const TProgramResult refused = RunPack({"-t", "png", "images"}, work.Path(), ByteOrder);
    EXPECT_EQ(refused.Status, 3) << refused.Err;
    EXPECT_EQ(ReadFile(JoinPath(work.Path(), "MixImage_1.dat")), "old");
    const TProgramResult replaced = RunPack({"-y", "-t", "png", "images"}, work.Path(), ByteOrder);
    EXPECT_EQ(replaced.Status, 0) << replaced.Err;
    EXPECT_EQ(ReadFile(JoinPath(work.Path(), "MixImage_1.dat")), Concatenated(files));
}

// The build-step outputs name Windows paths: the manifest in JSON's
// escapes, the depfile as the build file spells them, '/' between a folder
// and a name, so that Windows make takes its target for the rule's and
// reads '#' and '$' names back.
TEST_F(WindowsPackTest, ManifestAndDepfileNameTheWindowsPaths)
{
    const std::string images = JoinPath(work.Path(), "images");
    MakeImages(images);
    WriteFile(JoinPath(images, "#1.png"), "hash");
    WriteFile(JoinPath(images, "$x.png"), "dollar");
    const std::string out = JoinPath(work.Path(), "out");
    MakeFolder(out);
    const TProgramResult run = RunPack(
        {"-q", "-t", "png", "-o", "out", "--manifest", "m.json", "--depfile", "pack.d", "images"},
        work.Path(), ByteOrder);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json manifest = nlohmann::json::parse(ReadFile(JoinPath(work.Path(), "m.json")));
    EXPECT_EQ(manifest["output_folder"], "out");
    EXPECT_EQ(manifest["output_folder_absolute"], out);
    EXPECT_EQ(manifest["images"][2]["name"], "Z.png");
    EXPECT_EQ(manifest["images"][2]["source"], JoinPath("images", "Z.png"));
    EXPECT_EQ(manifest["images"][2]["source_absolute"], JoinPath(images, "Z.png"));
    EXPECT_EQ(manifest["chunks"][0]["path"], JoinPath("out", "MixImage_1.dat"));
    const std::string depfile = ReadFile(JoinPath(work.Path(), "pack.d"));
    EXPECT_EQ(depfile.rfind("out/MixImageText.txt: \\\n images \\\n images/\\#1.png \\\n images/$$x.png \\\n "
                            "images/Z.png",
                            0),
              0u)
        << depfile;

    const TProgramResult spelled = RunPack(
        {"-q", "-y", "-t", "png", "-o", "out\\", "--depfile", "pack.d", "images"}, work.Path(), ByteOrder);
    ASSERT_EQ(spelled.Status, 0) << spelled.Err;
    EXPECT_EQ(ReadFile(JoinPath(work.Path(), "pack.d")).rfind("out\\MixImageText.txt:", 0), 0u)
        << "the folder as the command line spelled it";
}

// Every path form a Windows user types, in every place a path goes: each
// run must read and write the same files of the work folder, and nothing
// anywhere else in it.
TEST_F(WindowsPackTest, PathFormsResolveAsWindowsDoes)
{
    const std::string drive = work.Path().substr(0, 2);
    const std::string rooted = work.Path().substr(2);
    ASSERT_EQ(drive[1], ':') << work.Path();
    const std::string images = JoinPath(work.Path(), "images");
    MakeFolder(images);
    WriteFile(JoinPath(images, "a.png"), "a");
    WriteFile(JoinPath(images, "\xEA\xB0\x80.png"), "ga"); // 가.png
    MakeFolder(JoinPath(work.Path(), "loose"));
    WriteFile(JoinPath(work.Path(), "loose\\b.png"), "b");
    const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> forms = {
        {"relative", [](const std::string& path) { return path; }},
        {"forward slashes",
         [](std::string path) {
             std::replace(path.begin(), path.end(), '\\', '/');
             return path;
         }},
        {"drive and root", [&](const std::string& path) { return drive + rooted + "\\" + path; }},
        {"rooted, on the current drive", [&](const std::string& path) { return rooted + "\\" + path; }},
        {"drive-relative, from the drive's current folder",
         [&](const std::string& path) { return drive + path; }},
    };
    const std::string list = "\xEB\xAA\xA9\xEB\xA1\x9D.txt"; // 목록.txt
    for (const auto& [form, spelled] : forms) {
        SCOPED_TRACE(form);
        WriteFile(JoinPath(work.Path(), list), spelled("loose\\b.png") + "\r\n");
        const TProgramResult run = RunPack({"-q", "-y", "-t", "png", "--java-class=Sprites", "-o",
                                            spelled("out"), "--manifest", spelled("m.json"), "--depfile",
                                            spelled("pack.d"), "--files-from", spelled(list),
                                            spelled("images")},
                                           work.Path(), ByteOrder);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadFile(JoinPath(work.Path(), "out\\MixImage_1.dat")), "ab"
                                                                          "ga");
        EXPECT_TRUE(Exists(JoinPath(work.Path(), "out\\Sprites.java")));
        const nlohmann::json manifest = nlohmann::json::parse(ReadFile(JoinPath(work.Path(), "m.json")));
        EXPECT_EQ(manifest["output_folder_absolute"], JoinPath(work.Path(), "out"));
        EXPECT_EQ(manifest["images"][1]["source_absolute"], JoinPath(work.Path(), "loose\\b.png"));
        EXPECT_NE(ReadFile(JoinPath(work.Path(), "pack.d")).find("out/Sprites.java:"), std::string::npos);
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(FsPath(work.Path())))
            entries.push_back(Utf8(entry.path().filename()));
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"images", "loose", "m.json", "out", "pack.d", list}));
        std::filesystem::remove_all(FsPath(JoinPath(work.Path(), "out")));
    }
    // A drive alone is its current folder.
    const TProgramResult bare = RunPack({"-q", "-y", "-t", "png", "-o", drive, "images"}, work.Path(),
                                        ByteOrder);
    ASSERT_EQ(bare.Status, 0) << bare.Err;
    EXPECT_EQ(ReadFile(JoinPath(work.Path(), "MixImage_1.dat")), "aga");
}

std::string Utf16Bytes(const std::wstring& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A list as Notepad, PowerShell and "dir /b > list.txt" write one, under a
// Korean name: each packs the same files. The lists in a code page are
// tried from the Linux side (tests/windows/), since Wine takes its code
// pages from the Linux locale it starts in.
TEST_F(WindowsPackTest, ListsAreReadAsWindowsToolsWriteThem)
{
    const std::wstring folder = L"\uC774\uBBF8\uC9C0"; // 이미지
    const std::string images = JoinPath(work.Path(), Utf8Name(folder));
    MakeFolder(images);
    WriteFile(JoinPath(images, "a.png"), "a");
    WriteFile(JoinPath(images, "\xEA\xB0\x80.png"), "ga"); // 가.png
    const std::wstring lines = folder + L"\\\uAC00.png\r\n" + folder + L"\\a.png\r\n";
    std::wstring ended = lines;
    std::replace(ended.begin(), ended.end(), L'\n', L'\0');
    ended.erase(std::remove(ended.begin(), ended.end(), L'\r'), ended.end());
    const std::string utf8 = Utf8Name(lines);
    const std::vector<std::tuple<const char*, std::string, bool>> cases = {
        {"LF", Utf8Name(folder + L"\\\uAC00.png\n" + folder + L"\\a.png\n"), false},
        {"CR LF", utf8, false},
        {"UTF-8 with its mark (Notepad)", "\xEF\xBB\xBF" + utf8, false},
        {"UTF-16 LE (PowerShell 5's >)", Utf16Bytes(lines, false), false},
        {"UTF-16 BE", Utf16Bytes(lines, true), false},
        {"UTF-16 LE, NUL-separated", Utf16Bytes(ended, false), true},
    };
    const std::string list = JoinPath(work.Path(), "\xEB\xAA\xA9\xEB\xA1\x9D.txt"); // 목록.txt
    for (const auto& [form, bytes, nullSeparated] : cases) {
        SCOPED_TRACE(form);
        WriteFile(list, bytes);
        std::vector<std::string> arguments{"-q", "-y", "-t", "png", "--files-from", list};
        if (nullSeparated)
            arguments.insert(arguments.begin(), "-0");
        const TProgramResult run = RunPack(arguments, work.Path(), ByteOrder);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadFile(JoinPath(work.Path(), "MixImage_1.dat")), "aga");
    }
}

// Files named as Windows would read another name: devices' names, trailing
// blanks and dots. Each is opened as the listing named it.
TEST_F(WindowsPackTest, FilesAreOpenedByTheNameTheListingGave)
{
    const std::string images = JoinPath(work.Path(), "images");
    MakeFolder(images);
    const std::vector<std::string> names{"COM1.png", "CON.png", "NUL.png", "aux.lbm", "y.png", "y.png "};
    // Removed by these names, before the work folder goes: its removal
    // would open the devices.
    struct TExactNames {
        std::vector<std::wstring> Paths;
        ~TExactNames()
        {
            for (const std::wstring& path : Paths)
                DeleteFileW(path.c_str());
        }
    } made;
    std::string expected;
    for (const std::string& name : names) {
        const std::wstring exact = L"\\\\?\\" + Utf16Name(JoinPath(images, name));
        made.Paths.push_back(exact);
        const HANDLE file = CreateFileW(exact.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << name << ": error " << GetLastError();
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, name.data(), static_cast<DWORD>(name.size()), &written, nullptr));
        CloseHandle(file);
        expected += name;
    }
    const TProgramResult run = RunPack({"-q", "-t", "both", "images"}, work.Path(), ByteOrder);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(JoinPath(work.Path(), "MixImage_1.dat")), expected);
}

// Chunks of an earlier, longer run are found through the Windows listing
// and removed only when asked.
TEST_F(WindowsPackTest, StaleChunksAreNamedAndPrunedOnlyWhenAsked)
{
    MakeImages(JoinPath(work.Path(), "images"));
    const std::string out = JoinPath(work.Path(), "out");
    MakeFolder(out);
    // Chunks of 1 KB: the 3300 bytes take several.
    ASSERT_EQ(RunPack({"-q", "-t", "png", "-s", "1", "-o", "out", "images"}, work.Path(), ByteOrder).Status,
              0);
    int chunks = 1;
    while (Exists(JoinPath(out, "MixImage_" + std::to_string(chunks + 1) + ".dat")))
        ++chunks;
    ASSERT_GE(chunks, 3);
    const std::string last = "MixImage_" + std::to_string(chunks) + ".dat";
    WriteFile(JoinPath(out, "MixImage_07.dat"), "not ours");

    const TProgramResult shorter = RunPack({"-y", "-t", "png", "-o", "out", "images"}, work.Path(),
                                           ByteOrder);
    EXPECT_EQ(shorter.Status, 0);
    EXPECT_NE(shorter.Err.find("MixImage_2.dat to " + last + " (" + std::to_string(chunks - 1) +
                               " files) in " + out +
                               " are left from an earlier, longer run (--prune removes them)\n"),
              std::string::npos)
        << shorter.Err;
    EXPECT_TRUE(Exists(JoinPath(out, last)));

    const TProgramResult pruned = RunPack({"-y", "--prune", "-t", "png", "-o", "out", "images"}, work.Path(),
                                          ByteOrder);
    EXPECT_EQ(pruned.Status, 0) << pruned.Err;
    for (int n = 2; n <= chunks; ++n)
        EXPECT_FALSE(Exists(JoinPath(out, "MixImage_" + std::to_string(n) + ".dat"))) << n;
    EXPECT_EQ(ReadFile(JoinPath(out, "MixImage_07.dat")), "not ours");
}

// A name that is not valid UTF-16 still packs: it becomes the three bytes
// UTF-8 would give its unpaired surrogate, and its file is opened again by
// that name.
TEST_F(WindowsPackTest, AnUnpairedSurrogateNamePacks)
{
    const std::string images = JoinPath(work.Path(), "images");
    MakeFolder(images);
    const std::wstring name = Utf16Name(images) + L"\\a" + wchar_t(0xD800) + L".png";
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "this file system takes no unpaired surrogate in a name: error " << GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "surrogate", 9, &written, nullptr));
    CloseHandle(file);
    const TProgramResult run = RunPack({"-q", "-t", "png", "images"}, work.Path(), ByteOrder);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(JoinPath(work.Path(), "MixImage_1.dat")), "surrogate");
}

// The plan asks and writes nothing; a folder without images is a failure.
TEST_F(WindowsPackTest, PlanWritesNothingAndNoImagesFails)
{
    const std::string images = JoinPath(work.Path(), "images");
    MakeImages(images);
    const TProgramResult plan = RunPack({"--plan", "-t", "png", "images"}, work.Path(), ByteOrder);
    EXPECT_EQ(plan.Status, 0) << plan.Err;
    EXPECT_NE(plan.Out.find(JoinPath(images, "사진_01.png")), std::string::npos) << plan.Out;
    EXPECT_FALSE(Exists(JoinPath(work.Path(), "MixImage_1.dat")));

    MakeFolder(JoinPath(work.Path(), "empty"));
    const TProgramResult none = RunPack({"-t", "png", "empty"}, work.Path(), ByteOrder);
    EXPECT_EQ(none.Status, 1);
    EXPECT_NE(none.Err.find("no files to pack"), std::string::npos) << none.Err;
}

} // namespace

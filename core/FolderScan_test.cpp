/*
 * Runs the folder listing on real entries made in a temporary directory, among them files,
 * symlinks, pipes and subfolders, and checks the name, path, size and date helpers against
 * expected strings. ScanFolder tests read the rows from a TRowList, ListFolder tests collect what
 * the callbacks are given, and hooks passed in TScanHooks watch or stop the listing. Locale and
 * time zone belong to the whole process and shape the expected texts. Fixture tests get C.UTF-8
 * from SetUp, while the plain size and date tests pin their own and must put them back at their
 * end.
 */
#include "core/FolderScan.h"

#include "core/Path.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <clocale>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FolderScanTest : public ::testing::Test {
protected:
    void SetUp() override { PinLocale("C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    TTempDir dir;
};

TEST(ExtensionKey, Table)
{
    // The key is taken after the last dot, or from the start of a name without one, cut to three
    // characters and lowered: c.lbmx and lbmfile both give lbm, a.b.PnG gives png, and x. gives an
    // empty key.
    const std::pair<const char*, const char*> cases[] = {
        {"A.LBM", "lbm"}, {"c.lbmx", "lbm"}, {"a.b.PnG", "png"}, {"lbm", "lbm"}, {"lbmfile", "lbm"},
        {"ab", "ab"},     {"x.", ""},        {".png", "png"},    {"x.pn", "pn"}, {"", ""},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(ExtensionKey(name), key) << name;

    EXPECT_TRUE(TypeAccepts(itLbm, "LBM"));
    EXPECT_FALSE(TypeAccepts(itLbm, "x.png"));
    EXPECT_TRUE(TypeAccepts(itPng, "x.PNG"));
    EXPECT_FALSE(TypeAccepts(itPng, "x.lbm"));
    EXPECT_TRUE(TypeAccepts(itLbmPng, "x.lbm"));
    EXPECT_TRUE(TypeAccepts(itLbmPng, "x.png"));
    EXPECT_FALSE(TypeAccepts(itLbmPng, "x.pcx"));
}

TEST(JoinPath, ExactlyOneSeparator)
{
    // The slash is added only when the folder does not end in one, so the root gives /a.png, not
    // //a.png.
    EXPECT_EQ(JoinPath("/home/me", "a.png"), "/home/me/a.png");
    EXPECT_EQ(JoinPath("/", "a.png"), "/a.png");
    EXPECT_EQ(JoinPath("/out/", "MixImage_1.dat"), "/out/MixImage_1.dat");
}

TEST(SizeText, Table)
{
    PinLocale("de_DE.UTF-8");
    // Below 4 GiB sizes round up to whole K: 1025 bytes give 2K and 4294967295 give 4194304K. From
    // 4294967296 on the fraction is kept, to 15 significant digits: 512 bytes more add ,5, and one
    // byte past 5 TiB adds 1/1024, shown as ,00098.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0K"},
        {1, "1K"},
        {1024, "1K"},
        {1025, "2K"},
        {4294967295ULL, "4194304K"},
        {4294967296ULL, "4194304K"},
        {4294967296ULL + 512, "4194304,5K"},
        {5ULL << 40, "5368709120K"},
        {(5ULL << 40) + 1, "5368709120,00098K"},
        {18446744073709551615ULL, "1,8014398509482e+16K"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SizeText(bytes), text) << bytes;
    PinLocale("C.UTF-8");
    EXPECT_EQ(SizeText(4294967296ULL + 512), "4194304.5K");
    std::setlocale(LC_ALL, "C");
}

TEST(DateText, LocaleFormatsAndTheThreeCases)
{
    PinLocale("ko_KR.UTF-8");
    // POSIX zone strings count hours west of Greenwich, so KST-9 is nine hours ahead of UTC.
    PinTimeZone("KST-9");
    struct Case {
        Disk::TTime stamp;
        const char* text;
    };
    // 1797692400 is midnight in that zone, and 1797733976 is 41576 seconds later, which is
    // 11:32:56. A stamp's second number is nanoseconds, so 1000000 is the millisecond from which
    // the time is shown.
    const Case cases[] = {
        {{1797733976, 0}, "2026년 12월 20일 11시 32분 56초"},
        {{1797692400, 0}, "2026년 12월 20일"},                      // local midnight
        {{1797692400, 999999}, "2026년 12월 20일"},                 // under a millisecond
        {{1797692400, 1000000}, "2026년 12월 20일 00시 00분 00초"}, // one millisecond past
        {{-2209107600, 0}, "1899년 12월 31일"},                     // the first day with a date
        {{-2209107601, 0}, "23시 59분 59초"},                       // before it: the time alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateText(c.stamp), c.text) << c.stamp.Seconds;

    PinLocale("en_US.UTF-8");
    EXPECT_EQ(DateText({1797733976, 0}), "12/20/2026 11:32:56 AM");
    // EXPECT checks go on after a failure, so these resets run even when a row above has failed.
    PinTimeZone("UTC");
    std::setlocale(LC_ALL, "C");
}

// The date alone, whatever the time; before day one the time alone.
TEST(DateText, DateOnlyKeepsTheDayOneRule)
{
    PinLocale("ko_KR.UTF-8");
    PinTimeZone("KST-9");
    const auto day = [](const std::tm& local) { return std::to_string(local.tm_mday) + "일"; };
    EXPECT_EQ(DateOnlyText({1797733976, 0}, day), "20일");
    EXPECT_EQ(DateOnlyText({1797692400, 1000000}, day), "20일");
    EXPECT_EQ(DateOnlyText({-2209107600, 0}, day), "31일");
    // Before day one the formatter's text is not used, and the time comes out as in DateText.
    EXPECT_EQ(DateOnlyText({-2209107601, 0}, day), "23시 59분 59초");
    PinTimeZone("UTC");
    std::setlocale(LC_ALL, "C");
}

TEST_F(FolderScanTest, TypeFilterAndColumns)
{
    WriteFile(dir / "A.LBM", std::string(1025, 'a'));
    WriteFile(dir / "b.lbm", "");
    WriteFile(dir / "c.lbmx", "c");
    WriteFile(dir / "d.png", "d");
    WriteFile(dir / "lbm", "no dot");
    WriteFile(dir / ".hidden.lbm", "dot file");
    // Bytes that are not valid UTF-8 must come out in the row's name unchanged.
    WriteFile(dir / "\xff\xfe.lbm", "not UTF-8");

    TRowList list;
    ScanFolder(dir.Path(), itLbm, list);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{".hidden.lbm", "A.LBM", "b.lbm", "c.lbmx", "lbm", "\xff\xfe.lbm"}));
    const TFileRow& a = list.Row(1);
    EXPECT_EQ(a.Size, "2K");
    EXPECT_EQ(a.Folder, dir.Path());
    EXPECT_FALSE(a.Date.empty());
    EXPECT_EQ(list.Row(2).Size, "0K");

    list.Clear();
    ScanFolder(dir.Path(), itPng, list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d.png"}));
    ScanFolder(dir.Path(), itLbmPng, list); // appends; the caller clears
    // One row from the PNG scan and seven from this one; d.png is listed twice, as nothing removes
    // duplicates.
    EXPECT_EQ(list.Count(), 8u);
}

TEST_F(FolderScanTest, JudgesEntriesByWhatTheyPointTo)
{
    WriteFile(dir / "real.png", "png");
    ASSERT_EQ(mkdir((dir / "folder.png").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real.png", (dir / "link.png").c_str()), 0);
    ASSERT_EQ(symlink("folder.png", (dir / "dirlink.png").c_str()), 0);
    ASSERT_EQ(symlink("gone.png", (dir / "broken.png").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0644), 0);

    TRowList list;
    ScanFolder(dir.Path(), itPng, list);
    // The link to a file stays under its own name; the folder, the link to it, the broken link and
    // the pipe are left out though their names fit the type.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"link.png", "real.png"}));
}

TEST_F(FolderScanTest, LargeSparseFileShowsTheOtherSizeFormat)
{
    const std::string path = dir / "huge.png";
    WriteFile(path, "");
    // Growing the file with truncate writes no data. The 64-bit 5 keeps the shift from overflowing
    // an int, and the 512 bytes past 5 GiB are the half K: 5368709632 / 1024 = 5242880.5.
    ASSERT_EQ(truncate(path.c_str(), (std::int64_t{5} << 30) + 512), 0);
    TRowList list;
    ScanFolder(dir.Path(), itPng, list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Row(0).Size, "5242880.5K");
}

TEST_F(FolderScanTest, UnlistableOrMissingFolderAddsNothing)
{
    TRowList list;
    ScanFolder(dir / "missing", itPng, list);
    WriteFile(dir / "file.png", "x");
    ScanFolder(dir / "file.png", itPng, list);
    EXPECT_TRUE(list.Empty());
}

TEST_F(FolderScanTest, PumpRunsAfterEntriesAndCanStopTheScan)
{
    for (int i = 0; i < 10; ++i)
        WriteFile(dir / ("f" + std::to_string(i) + ".png"), "x");
    for (int i = 0; i < 10; ++i)
        WriteFile(dir / ("g" + std::to_string(i) + ".pcx"), "x");

    TRowList list;
    int pumped = 0;
    // The pump says true for 999 calls, more than the 22 entries here, so this scan runs to its
    // end. The ten .pcx names do not reach it.
    ScanFolder(dir.Path(), itPng, list, TScanHooks{.PumpEvents = [&pumped] { return ++pumped < 1000; }});
    EXPECT_EQ(list.Count(), 10u);
    EXPECT_EQ(pumped, 12) << "after each of the ten rows and after . and ..";

    list.Clear();
    int passed = 0;
    ScanFolder(dir.Path(), itPng, list, TScanHooks{.Passed = [&passed] { ++passed; }});
    EXPECT_EQ(passed, 10) << "each of the ten names the type refuses";

    list.Clear();
    pumped = 0;
    // The pump runs after the row is in the list, so the first row turns its answer to false.
    // Whether . and .. come before or after that row does not matter, as they add none.
    ScanFolder(dir.Path(), itPng, list, TScanHooks{.PumpEvents = [&list] { return list.Empty(); }});
    EXPECT_EQ(list.Count(), 1u) << "stops as soon as the pump says so";
}

} // namespace

namespace {

// Entries that look like images but cannot be packed are each named once,
// with what they are and why the lookup failed, so that the caller need not
// look again; folders, plain files and names the type refuses are not.
TEST_F(FolderScanTest, UnreachableEntriesAreNamedWithKindAndStatus)
{
    WriteFile(dir / "plain.png", "x");
    ASSERT_EQ(symlink("missing.png", (dir / "dangling.png").c_str()), 0);
    // A link to itself fails with too many links rather than a missing name, hence neither Ok nor
    // NotFound below.
    ASSERT_EQ(symlink("loop.png", (dir / "loop.png").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir / "folder.png").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.lbm").c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe.lbm", (dir / "to-pipe.png").c_str()), 0);

    struct TNamed {
        std::string Name;
        Disk::TKind Kind;
        bool Ok;
        bool NotFound;
        auto operator<=>(const TNamed&) const = default;
    };
    TRowList list;
    std::vector<TNamed> named;
    ScanFolder(dir.Path(), itPng, list,
               TScanHooks{.Unreachable = [&named](const std::string& name, Disk::TKind kind,
                                                  const Disk::TStatus& status) {
                   named.push_back({name, kind, status.Ok(), status.NotFound()});
               }});
    std::sort(named.begin(), named.end());
    // Where the target can be looked up the kind is the target's, so to-pipe.png is a Pipe; where
    // it cannot, the kind stays Link.
    EXPECT_EQ(named, (std::vector<TNamed>{{"dangling.png", Disk::TKind::Link, false, true},
                                          {"loop.png", Disk::TKind::Link, false, false},
                                          {"pipe.png", Disk::TKind::Pipe, true, false},
                                          {"to-pipe.png", Disk::TKind::Pipe, true, false}}));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Row(0).Name, "plain.png");
}

} // namespace

namespace {

// Listed by kinds only, the same entries are told as by a full listing; a
// plain file comes without a size, a link is still followed to its target's.
TEST_F(FolderScanTest, KindsOnlyTellsTheSameFilesAndLooksUpOnlyLinks)
{
    WriteFile(dir / "plain.png", "four");
    ASSERT_EQ(symlink("plain.png", (dir / "link.png").c_str()), 0);
    ASSERT_EQ(symlink("missing.png", (dir / "dangling.png").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "folder.png").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    WriteFile(dir / "other.lbm", "refused by the type");

    const auto list = [this](bool kindsOnly) {
        std::vector<std::pair<std::string, std::int64_t>> found;
        std::vector<std::string> unreachable;
        ListFolder(
            dir.Path(), itPng,
            [&found](const char* name, std::int64_t size, const Disk::TTime&) {
                found.emplace_back(name, size);
            },
            TScanHooks{.Unreachable = [&unreachable](const std::string& name, Disk::TKind,
                                                     const Disk::TStatus&) { unreachable.push_back(name); },
                       .KindsOnly = kindsOnly});
        std::sort(found.begin(), found.end());
        std::sort(unreachable.begin(), unreachable.end());
        return std::pair{found, unreachable};
    };
    const auto [full, fullUnreachable] = list(false);
    const auto [kinds, kindsUnreachable] = list(true);
    using TFound = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(full, (TFound{{"link.png", 4}, {"plain.png", 4}}));
    // The link's size is there because following the link to learn its target's kind brings the 4
    // bytes along.
    EXPECT_EQ(kinds, (TFound{{"link.png", 4}, {"plain.png", UnlistedSize}}));
    EXPECT_EQ(kindsUnreachable, fullUnreachable);
    EXPECT_EQ(kindsUnreachable, (std::vector<std::string>{"dangling.png", "pipe.png"}));
}

} // namespace

namespace {

// Looked up on several threads while the listing goes on, a large folder
// tells the same files and the same unreachable entries, in the same order
// and with the same sizes, as when each name is looked up as it is listed.
TEST_F(FolderScanTest, LookupsOnThreadsTellWhatOneByOneTells)
{
    constexpr int Count = 3000; // enough names for the threads to start
    for (int i = 0; i < Count; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Each ten names hold five plain files, a link to a file, a dangling link, a pipe, a
        // folder and a refused .lbm.
        switch (i % 10) {
        case 3:
            // f0.png was made in the first round, so the target exists; it is empty, so these
            // links tell size 0.
            ASSERT_EQ(symlink("f0.png", (dir / (name + ".png")).c_str()), 0);
            break;
        case 5:
            ASSERT_EQ(symlink("missing.png", (dir / (name + ".png")).c_str()), 0);
            break;
        case 7:
            ASSERT_EQ(mkfifo((dir / (name + ".png")).c_str(), 0600), 0);
            break;
        case 8:
            ASSERT_EQ(mkdir((dir / (name + ".png")).c_str(), 0700), 0);
            break;
        case 9:
            WriteFile(dir / (name + ".lbm"), "refused by the type");
            break;
        default:
            // Neighbouring files differ in size, so a size told for the wrong one shows: f100.png
            // has 3 bytes, f101.png has 4.
            WriteFile(dir / (name + ".png"), std::string(static_cast<std::size_t>(i % 97), 'x'));
        }
    }
    ASSERT_EQ(symlink("loop.png", (dir / "loop.png").c_str()), 0);

    // Both callbacks append to one vector, so files and unreachable entries are compared in the
    // order told among each other. They take no lock, so the listing must call them one at a time,
    // whatever the thread count.
    const auto told = [this](unsigned threads, bool kindsOnly) {
        std::vector<std::string> events;
        ListFolder(
            dir.Path(), itPng,
            [&events](const char* name, std::int64_t size, const Disk::TTime&) {
                events.push_back(std::string(name) + " " + std::to_string(size));
            },
            TScanHooks{.Unreachable =
                           [&events](const std::string& name, Disk::TKind kind, const Disk::TStatus& status) {
                               events.push_back(name + " unreachable " + std::to_string(int(kind)) +
                                                (status.Ok()         ? " ok"
                                                 : status.NotFound() ? " gone"
                                                                     : " failed"));
                           },
                       .KindsOnly = kindsOnly,
                       .LookUpThreads = threads});
        return events;
    };
    for (const bool kindsOnly : {false, true}) {
        SCOPED_TRACE(kindsOnly ? "kinds only" : "sizes");
        // One thread gives the reference for the others; the folder must not change between the
        // listings, as the order is compared unsorted.
        const std::vector<std::string> oneByOne = told(1, kindsOnly);
        // 6 in 10 files and links to files, 2 in 10 unreachable, the loop.
        EXPECT_EQ(oneByOne.size(), std::size_t{Count / 10 * 8 + 1});
        for (const unsigned threads : {2u, 4u})
            EXPECT_EQ(told(threads, kindsOnly), oneByOne) << threads << " threads";
    }
}

} // namespace

// The platform unit's contract, checked against the real implementation of
// whichever system the tests are built for: written against Disk.h alone,
// so that every implementation answers to the same cases.
#include "core/Disk.h"

#include "core/Path.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

#ifdef _WIN32
// Wine's ntdll.dll exports wine_get_version and the one in Windows does not, so finding the symbol
// is enough and it is never called. The module is already loaded in every Windows process, so the
// handle needs no release.
bool RunsUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
#endif

// Gives each test a temporary folder of its own, reached two ways: through the open handle for the
// calls ending in At, and by full path through PathOf. Comparing the two shows that both lead to
// the same entries.
class DiskTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Disk::OpenFolder(dir.Path(), folder).Ok()); }

    std::string PathOf(const std::string& name) const { return JoinPath(dir.Path(), name); }

    // ASSERT_TRUE returns from this helper alone, so a test goes on after a failed Create and its
    // later checks fail as well.
    void Create(const std::string& name, const std::string& bytes)
    {
        Disk::THandle file;
        ASSERT_TRUE(Disk::CreateAt(folder, name, file).Ok()) << name;
        ASSERT_TRUE(Disk::Write(file, bytes.data(), bytes.size()).Ok());
        // Closed explicitly because a system may report a failed write only at closing, and a
        // destructor could not pass that on.
        ASSERT_TRUE(file.Close().Ok());
        EXPECT_FALSE(file.IsOpen());
    }

    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void.
    std::string ReadAll(const std::string& name)
    {
        Disk::THandle file;
        Disk::TEntry entry;
        EXPECT_TRUE(Disk::OpenForReadingAt(folder, name, file, entry).Ok()) << name;
        std::string bytes;
        // Seven bytes force many short reads: a file of 1000 takes 142 full blocks, then one of 6
        // bytes, then a read of 0 that ends the loop.
        char block[7];
        // Starts at 1 only to enter the loop; from then on zero bytes read means the end of the
        // file.
        for (std::size_t got = 1; got > 0;) {
            EXPECT_TRUE(Disk::Read(file, block, sizeof block, got).Ok());
            bytes.append(block, got);
        }
        // The size told at opening must agree with the bytes that were really read.
        EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), entry.Size);
        return bytes;
    }

    TTempDir dir;
    Disk::THandle folder;
};

TEST_F(DiskTest, FilesAreCreatedOnceWrittenReadAndTold)
{
    const std::string bytes = Pattern(1000, 3);
    Create("한글.png", bytes);
    EXPECT_EQ(ReadAll("한글.png"), bytes);
    EXPECT_EQ(ReadFile(PathOf("한글.png")), bytes) << "the name reaches the system as UTF-8";

    Disk::THandle again;
    const Disk::TStatus taken = Disk::CreateAt(folder, "한글.png", again);
    EXPECT_FALSE(taken.Ok()) << "a name in use is never opened for writing";
    EXPECT_EQ(taken.Reason(), "File exists");
    EXPECT_FALSE(again.IsOpen());
    // FreeAt and TryUpdateAt answer opposite questions: the first succeeds for an unused name, the
    // second for a file that is there. The size checked below is still 1000, so trying an update
    // must not truncate the file.
    EXPECT_FALSE(Disk::FreeAt(folder, "한글.png").Ok());
    EXPECT_TRUE(Disk::FreeAt(folder, "other.png").Ok());
    EXPECT_TRUE(Disk::TryUpdateAt(folder, "한글.png").Ok());
    EXPECT_TRUE(Disk::TryUpdateAt(folder, "other.png").NotFound());

    Disk::TEntry at;
    Disk::TEntry byPath;
    ASSERT_TRUE(Disk::StatAt(folder, "한글.png", false, at).Ok());
    ASSERT_TRUE(Disk::Stat(PathOf("한글.png"), true, byPath).Ok());
    EXPECT_EQ(at.Kind, Disk::TKind::File);
    EXPECT_EQ(at.Size, 1000);
    EXPECT_EQ(at.Id, byPath.Id) << "one file, one identity";
}

TEST_F(DiskTest, MissingNamesAndFoldersSayNotFound)
{
    Disk::TEntry entry;
    Disk::THandle handle;
    // The calls run in the order written and share entry and handle, so only their statuses are
    // kept. The index in a failure message counts from 0: 3 is OpenFolder, 7 is OpenForReading.
    const Disk::TStatus cases[] = {
        Disk::StatAt(folder, "none.png", true, entry),
        Disk::Stat(PathOf("none.png"), false, entry),
        Disk::OpenForReadingAt(folder, "none.png", handle, entry),
        Disk::OpenFolder(PathOf("none"), handle),
        Disk::RemoveAt(folder, "none.png"),
        Disk::MayList(PathOf("none")),
        Disk::TouchNow(PathOf("none.png")),
        Disk::OpenForReading(PathOf("none.txt"), handle),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(cases[i].NotFound()) << i;
        EXPECT_FALSE(cases[i].Ok()) << i;
        EXPECT_EQ(cases[i].Reason(), "No such file or directory") << "the same words on every system: " << i;
        // A missing name belongs to one class of failure alone, so callers may ask these questions
        // in any order.
        EXPECT_FALSE(cases[i].Busy() || cases[i].Denied() || cases[i].TooLong()) << i;
    }
    EXPECT_TRUE(Disk::TStatus().Reason().empty());
}

// A list the user names is read by its path, a Korean one too.
TEST_F(DiskTest, AFileIsReadByItsPath)
{
    Create("목록.txt", "a.png\r\n");
    Disk::THandle file;
    ASSERT_TRUE(Disk::OpenForReading(PathOf("목록.txt"), file).Ok());
    char bytes[16];
    std::size_t got = 0;
    // The 7 bytes fit the block of 16, so one read is expected to bring them all. CR LF must
    // arrive unchanged, with no text translation.
    ASSERT_TRUE(Disk::Read(file, bytes, sizeof bytes, got).Ok());
    EXPECT_EQ(std::string(bytes, got), "a.png\r\n");
}

// The paths the system completes itself: on Windows a root without a drive
// and a drive without a root; elsewhere a relative path from the current
// folder.
TEST(DiskPaths, AbsolutePathsAreCompletedAsTheSystemDoes)
{
    std::string current;
    ASSERT_TRUE(Disk::CurrentFolder(current).Ok());
    std::string absolute;
#ifdef _WIN32
    // The drive is the first two characters, such as C:, so these cases need a current folder
    // whose path begins with a drive letter.
    const std::string drive = current.substr(0, 2);
    // With C:\work as the current folder, \build\res becomes C:\build\res, while C:out and plain
    // out both become C:\work\out.
    const std::pair<std::string, std::string> cases[] = {
        {"\\build\\res", drive + "\\build\\res"},
        {drive + "out", JoinPath(current, "out")},
        {drive, JoinPath(current, "")},
        {"out", JoinPath(current, "out")},
    };
#else
    // A relative path is joined to the current folder and a rooted one comes back unchanged. The
    // test creates neither, so completing a path must not depend on the entry being there.
    const std::pair<std::string, std::string> cases[] = {
        {"out", JoinPath(current, "out")},
        {"/build/res", "/build/res"},
    };
#endif
    for (const auto& [path, expected] : cases) {
        ASSERT_TRUE(Disk::AbsolutePath(path, absolute).Ok()) << path;
        EXPECT_EQ(absolute, expected) << path;
    }
}

TEST_F(DiskTest, RenameReplacesInOneStepAndRemoveFreesTheName)
{
    Create("new.tmp", "new");
    Create("MixImage_1.dat", "old");
    Disk::TEntry before;
    ASSERT_TRUE(Disk::StatAt(folder, "new.tmp", true, before).Ok());
    ASSERT_TRUE(Disk::RenameAt(folder, "new.tmp", "MixImage_1.dat").Ok());
    EXPECT_EQ(ReadAll("MixImage_1.dat"), "new");
    Disk::TEntry after;
    EXPECT_TRUE(Disk::StatAt(folder, "new.tmp", true, after).NotFound());
    ASSERT_TRUE(Disk::StatAt(folder, "MixImage_1.dat", true, after).Ok());
    // The old name's identity was taken before the rename. Finding it under the new name shows
    // that the file itself moved; a copy would have an identity of its own.
    EXPECT_EQ(after.Id, before.Id);

    ASSERT_TRUE(Disk::RemoveAt(folder, "MixImage_1.dat").Ok());
    EXPECT_TRUE(Disk::FreeAt(folder, "MixImage_1.dat").Ok());
}

TEST_F(DiskTest, FoldersAreToldApartAndRefusedAsFiles)
{
    // The folder is named like an image, so nothing but its kind can tell it from a file.
    MakeFolder(PathOf("sub.png"));
    Disk::TEntry entry;
    ASSERT_TRUE(Disk::StatAt(folder, "sub.png", true, entry).Ok());
    EXPECT_EQ(entry.Kind, Disk::TKind::Folder);
    // A folder in the way has a reason of its own, where a file in the way makes CreateAt say
    // "File exists".
    EXPECT_EQ(Disk::FreeAt(folder, "sub.png").Reason(), "Is a directory");
    Disk::THandle file;
    EXPECT_FALSE(Disk::CreateAt(folder, "sub.png", file).Ok());
    EXPECT_FALSE(Disk::WhyNotAFile(Disk::TKind::Folder).empty());
    EXPECT_FALSE(Disk::WhyNotAFile(Disk::TKind::Pipe).empty());
    EXPECT_TRUE(Disk::MayList(PathOf("sub.png")).Ok());

    Disk::TEntry current;
    std::string here;
    ASSERT_TRUE(Disk::CurrentFolder(here).Ok());
    ASSERT_TRUE(Disk::Stat(here, true, current).Ok());
    EXPECT_EQ(current.Kind, Disk::TKind::Folder);
}

// Every name once, "." and ".." among them, whether listed by path or
// through the open folder; a listed name looks up as the folder's does.
TEST_F(DiskTest, ListingsGiveEveryNameOnce)
{
    Create("a.png", "a");
    Create("사진 1.png", "bb");
    MakeFolder(PathOf("sub"));
    for (const bool byHandle : {false, true}) {
        Disk::TListing listing;
        ASSERT_TRUE((byHandle ? listing.Open(folder) : listing.Open(dir.Path())).Ok());
        std::map<std::string, Disk::TKind> listed;
        const char* name = nullptr;
        Disk::TKind kind = Disk::TKind::Unknown;
        while (listing.Next(name, kind)) {
            // The map copies the name into a string, so it does not depend on what the next call
            // to Next does with the pointer. A name listed twice makes emplace return false.
            EXPECT_TRUE(listed.emplace(name, kind).second) << name;
            // Looked up at once, as a scan does: the same as the folder's own look.
            Disk::TEntry now;
            Disk::TEntry atFolder;
            ASSERT_TRUE(listing.Stat(name, now).Ok()) << name;
            ASSERT_TRUE(Disk::StatAt(folder, name, true, atFolder).Ok()) << name;
            EXPECT_EQ(now.Kind, atFolder.Kind) << name;
            EXPECT_EQ(now.Size, atFolder.Size) << name;
            EXPECT_EQ(now.Accessed.Seconds, atFolder.Accessed.Seconds) << name;
        }
        // Two files, one subfolder and the two dot entries make five.
        ASSERT_EQ(listed.size(), 5u) << byHandle;
        for (const char* dot : {".", ".."})
            EXPECT_EQ(listed.count(dot), 1u) << dot;
        // The listing has reached its end here and the map goes through the names in sorted order,
        // so Stat must find a name wherever the listing stands. Unknown is accepted because some
        // file systems do not tell the kind while listing.
        for (const auto& [listedName, listedKind] : listed) {
            Disk::TEntry entry;
            ASSERT_TRUE(listing.Stat(listedName.c_str(), entry).Ok()) << listedName;
            EXPECT_TRUE(listedKind == Disk::TKind::Unknown || listedKind == entry.Kind) << listedName;
        }
        Disk::TEntry photo;
        ASSERT_TRUE(listing.Stat("사진 1.png", photo).Ok());
        EXPECT_EQ(photo.Size, 2);
    }
    Disk::TListing missing;
    EXPECT_TRUE(missing.Open(PathOf("none")).NotFound());
}

TEST_F(DiskTest, AFolderIsLockedByOneHandleAtATime)
{
    ASSERT_TRUE(Disk::LockFolder(folder).Ok());
    Disk::THandle second;
    ASSERT_TRUE(Disk::OpenFolder(dir.Path(), second).Ok());
    EXPECT_TRUE(Disk::LockFolder(second).Busy());
    // Assigning an empty handle closes the old one, and the lock goes with it. The fixture's
    // folder is not open from here on, so the steps below go by path or through second.
    folder = Disk::THandle();
    EXPECT_TRUE(Disk::LockFolder(second).Ok()) << "the lock goes with its handle";
    // second holds the lock at this point: a lock keeps out other lockers, not those who open the
    // folder.
    Disk::THandle lookup;
    EXPECT_TRUE(Disk::OpenFolderForLookup(dir.Path(), lookup).Ok());
}

TEST_F(DiskTest, AFolderOpenedForLookupIsLockedThroughAFileInIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows locks a folder by a semaphore named after it, not through a file";
#else
    // As a folder that may be written but not listed is opened.
    Disk::THandle lookup;
    ASSERT_TRUE(Disk::OpenFolderForLookup(dir.Path(), lookup).Ok());
    ASSERT_TRUE(Disk::LockFolder(lookup).Ok());
    Disk::THandle other;
    ASSERT_TRUE(Disk::OpenFolderForLookup(dir.Path(), other).Ok());
    EXPECT_TRUE(Disk::LockFolder(other).Busy());
    // This attempt must leave nothing locked behind it when it fails, or other could not take the
    // lock below once lookup is closed.
    EXPECT_TRUE(Disk::LockFolder(folder).Busy()) << "a handle that may list the folder finds the lock too";
    lookup = Disk::THandle();
    Disk::TEntry entry;
    EXPECT_FALSE(Disk::StatAt(folder, ".glimpak-lock", false, entry).Ok()) << "the lock file goes with it";
    EXPECT_TRUE(Disk::LockFolder(other).Ok()) << "the folder's own handle let go when it found the lock";
    EXPECT_TRUE(Disk::LockFolder(folder).Busy());
    // One that a killed run left goes as the folder is locked next.
    other = Disk::THandle();
    // CreateAt refuses a name in use, so this also needs the lock file of other to have gone with
    // its handle. Nobody holds the new file, so it must not make the folder look busy.
    Create(".glimpak-lock", "");
    ASSERT_TRUE(Disk::LockFolder(folder).Ok());
    EXPECT_FALSE(Disk::StatAt(folder, ".glimpak-lock", false, entry).Ok());
#endif
}

TEST_F(DiskTest, AnOpenFileKnowsWhenItLosesItsName)
{
#ifdef _WIN32
    if (RunsUnderWine())
        GTEST_SKIP() << "Wine does not mark a removed open file as pending deletion";
#endif
    Create("gone.png", "x");
    Disk::THandle file;
    Disk::TEntry entry;
    ASSERT_TRUE(Disk::OpenForReadingAt(folder, "gone.png", file, entry).Ok());
    EXPECT_TRUE(Disk::StillNamed(file).Ok());
    // Removing must succeed while the file is open. The handle stays open afterwards, and
    // StillNamed alone tells that the name is gone.
    ASSERT_TRUE(Disk::RemoveAt(folder, "gone.png").Ok());
    EXPECT_FALSE(Disk::StillNamed(file).Ok());
}

// Either the kernel copies, or it refuses having copied nothing.
TEST_F(DiskTest, AKernelCopyCopiesOrTouchesNothing)
{
    const std::string bytes = Pattern(70000, 5);
    Create("from.png", bytes);
    Disk::THandle from;
    Disk::TEntry entry;
    ASSERT_TRUE(Disk::OpenForReadingAt(folder, "from.png", from, entry).Ok());
    Disk::WillReadWhole(from);
    Disk::THandle to;
    ASSERT_TRUE(Disk::CreateAt(folder, "to.dat", to).Ok());
    std::size_t copied = 0;
    // Success may cover less than was asked, so just the first copied bytes are compared. After a
    // refusal the target must be empty, which lets a caller copy the whole file another way from
    // the start.
    if (Disk::CopyInKernel(from, to, bytes.size(), copied).Ok()) {
        EXPECT_GT(copied, 0u);
        ASSERT_TRUE(to.Close().Ok());
        EXPECT_EQ(ReadFile(PathOf("to.dat")), bytes.substr(0, copied));
    } else {
        ASSERT_TRUE(to.Close().Ok());
        EXPECT_EQ(ReadFile(PathOf("to.dat")), "");
    }
}

TEST_F(DiskTest, TouchingMakesAFileRecentlyRead)
{
    Create("old.png", "x");
    // Two seconds of slack allow for file systems and clocks that keep time more coarsely than
    // system_clock does.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(Disk::TouchNow(PathOf("old.png")).Ok());
    Disk::TEntry entry;
    ASSERT_TRUE(Disk::StatAt(folder, "old.png", true, entry).Ok());
    EXPECT_GE(entry.Accessed.Seconds, std::chrono::system_clock::to_time_t(before));
    // Nanoseconds are the part within the second, from 0 to 999999999, and never carry whole
    // seconds.
    EXPECT_GE(entry.Accessed.Nanoseconds, 0);
    EXPECT_LT(entry.Accessed.Nanoseconds, 1000000000);
}

// Whatever the zone, a day later is the next day of the year, at the same
// time of day away from a change of clocks.
TEST(DiskTime, LocalTimeBreaksAMomentDown)
{
    const Disk::TTime midsummer{1781956800, 0}; // 2026-06-20 12:00 UTC
    std::tm first{};
    std::tm next{};
    ASSERT_TRUE(Disk::LocalTime(midsummer, first));
    ASSERT_TRUE(Disk::LocalTime({midsummer.Seconds + 86400, 0}, next));
    // tm_year counts from 1900 and tm_mon from 0, so 5 is June. Noon UTC stays in the same month
    // everywhere: even 14 hours ahead it is only 02:00 on the next day.
    EXPECT_EQ(first.tm_year, 126);
    EXPECT_EQ(first.tm_mon, 5);
    EXPECT_EQ(next.tm_yday, first.tm_yday + 1);
    EXPECT_EQ(next.tm_hour, first.tm_hour);
    EXPECT_EQ(next.tm_min, first.tm_min);
    std::tm early{};
    // The moment is 118801 seconds, or 33 hours and one second, before 1900 began in UTC. That is
    // more than any zone's offset, so a negative count of seconds must be accepted and not taken
    // for an error.
    ASSERT_TRUE(Disk::LocalTime({-2209107601, 0}, early)) << "1899 has a local time too";
    EXPECT_LE(early.tm_year, 0);
}

// Ctrl+C (SIGINT) and Ctrl+Break are counted and the program goes on; the
// first one's number is kept, as the exit status needs it.
TEST(DiskSignals, StoppingSignalsAreCountedNotFatal)
{
    // Must come before the first signal, whose default action would end the test program. The
    // count belongs to the whole process, so the check for 0 also needs no earlier test to have
    // raised one.
    Disk::CountInterrupts();
    EXPECT_EQ(Disk::InterruptCount(), 0);
    // Waits until the count is reached or 30 seconds have passed. The final comparison is for
    // equality, so a signal counted twice fails too.
    const auto counted = [](int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Disk::InterruptCount() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return Disk::InterruptCount() == count;
    };
#ifdef _WIN32
    // The console's handler runs on a thread of its own, so the count is
    // waited for.
    AllocConsole();
    // Group 0 sends the event to every process that shares this console, the test itself among
    // them.
    if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) {
        if (RunsUnderWine())
            GTEST_SKIP() << "Wine without a console window sends no console control events";
        FAIL() << "no console control event: error " << GetLastError();
    }
    // The second signal is sent only after the first is counted, so which one came first is
    // certain.
    ASSERT_TRUE(counted(1));
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
#else
    std::raise(SIGINT);
    ASSERT_TRUE(counted(1));
    std::raise(SIGTERM);
#endif
    ASSERT_TRUE(counted(2));
    // The first was Ctrl+Break on Windows and SIGINT elsewhere; both must be told as
    // InterruptSignal, and the second must not overwrite it.
    EXPECT_EQ(Disk::FirstInterrupt(), Disk::InterruptSignal);
}

#ifndef _WIN32
// The signal thread hears a signal away from its handler and lets the
// signal's default back when it goes.
TEST(DiskSignals, TheSignalThreadHandsEachSignalOver)
{
    // These three outlive the inner block because the callback uses them until the signal thread
    // is gone.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> heard;
    {
        Disk::TSignalThread thread([&](int signal) {
            const std::lock_guard<std::mutex> held(lock);
            heard.push_back(signal);
            changed.notify_all();
        });
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        // Declared after thread, so it is released first: the callback needs this mutex, and the
        // thread's destructor must not run while the test still holds it.
        std::unique_lock<std::mutex> held(lock);
        // The condition is checked before waiting, so signals heard before this line are not
        // missed.
        ASSERT_TRUE(changed.wait_for(held, std::chrono::seconds(30), [&] { return heard.size() == 2; }));
    }
    // Read without the mutex, as the signal thread has ended with the block. The order counts as
    // well as the signals.
    EXPECT_EQ(heard, (std::vector<int>{Disk::TerminateSignal, Disk::HangUpSignal}));
    struct sigaction now {};
    // With no new action given, sigaction only reports the current one.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}
#endif

} // namespace

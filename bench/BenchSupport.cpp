/*
 * Times work on a steady clock, makes and removes the folders the benchmarks work in, runs shell
 * commands and prints result lines. The median and best-of helpers build on TimeOnce and keep each
 * setup outside the measured span. Times travel in seconds and become milliseconds only when
 * printed. Shell and the scratch folder's constructor throw on failure, while the memory readings
 * return -1 and DropCaches returns false.
 */
#include "bench/BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

double TimeOnce(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one run, since an element is read from the sorted list. An odd count gives the
// true middle (7 runs: index 3), an even one the upper of the two (4 runs: index 2).
double MedianTime(int runs, const std::function<void()>& setup, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        setup();
        times.push_back(TimeOnce(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

TInterleaved InterleavedMedians(int runs, const std::function<void()>& oursSetup,
                                const std::function<void()>& ours, const std::function<void()>& peerSetup,
                                const std::function<void()>& peer)
{
    std::vector<double> oursTimes;
    std::vector<double> peerTimes;
    for (int i = 0; i < runs; ++i) {
        oursSetup();
        oursTimes.push_back(TimeOnce(ours));
        peerSetup();
        peerTimes.push_back(TimeOnce(peer));
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(peerTimes.begin(), peerTimes.end());
    return {oursTimes[oursTimes.size() / 2], peerTimes[peerTimes.size() / 2]};
}

double BestTime(int runs, const std::function<void()>& setup, const std::function<void()>& work)
{
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        setup();
        const double time = TimeOnce(work);
        // The first run sets the figure, because the starting 0 would win every comparison.
        best = i == 0 ? time : std::min(best, time);
    }
    return best;
}

void EvictCaches()
{
    // Static, so the 96 MiB are allocated once and later calls only walk them, writing one byte in
    // every 64.
    static std::vector<char> sweep(std::size_t{96} << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = static_cast<char>(sweep[i] + 1);
}

TScratchDir::TScratchDir(const std::string& label)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("glimpak-bench-" + label + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TScratchDir::~TScratchDir()
{
    // With an error_code a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

void Shell(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("command failed: " + command);
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    // A single quote closes the quoted part, adds an escaped quote and opens a new part: it's
    // becomes 'it'\''s'.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void RemoveFolderContents(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
}

void MakeSpriteFolder(const std::string& folder, int count, const std::string& otherExtension, int bytesEach)
{
    for (int i = 0; i < count; ++i) {
        char name[64];
        // With count 1000, i = 1 gives /hSprite_000919.png. The leading slash joins the name to
        // the folder.
        std::snprintf(name, sizeof name, "/%c%s_%06d.%s", 'a' + (i * 7) % 26, i % 3 ? "Sprite" : "tile",
                      (i * 7919) % count, i % 2 ? "png" : otherExtension.c_str());
        const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The content is the start of the name buffer, so bytesEach must not exceed its 64 bytes.
        // A failure is printed and the loop goes on.
        if (fd < 0 || write(fd, name, static_cast<std::size_t>(bytesEach)) != bytesEach)
            std::perror(name);
        if (fd >= 0)
            close(fd);
    }
}

std::string CachedSpriteFolder(int count, const std::string& otherExtension)
{
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "glimpak-bench-cache";
    const std::string name = "sprites-" + std::to_string(count) + "-" + otherExtension;
    const std::string folder = (cache / name).string();
    if (std::filesystem::is_directory(folder))
        return folder;
    // Made under another name and renamed when whole, so that a run stopped
    // halfway leaves nothing that a later run would take for finished.
    const std::string partial = (cache / (name + ".partial")).string();
    std::filesystem::remove_all(partial);
    std::filesystem::create_directories(partial);
    std::printf("making %d files in %s (once)\n", count, folder.c_str());
    std::fflush(stdout);
    MakeSpriteFolder(partial, count, otherExtension, 0);
    // Both names lie in the same cache folder, so the finished folder appears in one step.
    std::filesystem::rename(partial, folder);
    return folder;
}

namespace {

// The field is passed with its colon, so the number follows the match and strtol skips the blanks
// between. Returns -1 when the file can't be opened or no line matches.
long StatusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0)
            kib = std::strtol(line + length, nullptr, 10);
    std::fclose(status);
    return kib;
}

} // namespace

long ResidentKiB()
{
    return StatusKiB("VmRSS:");
}

long PeakResidentKiB()
{
    return StatusKiB("VmHWM:");
}

void ReportRatio(const std::string& what, double ours, const std::string& peer, double theirs, double limit)
{
    // The verdict uses unrounded times: a ratio of 1.004 prints as 1.00 and still misses a limit
    // of 1.00.
    std::printf("%-44s glimpak %9.1f ms | %-18s %9.1f ms | ratio %5.2f (target <= %.2f) %s\n", what.c_str(),
                ours * 1000, peer.c_str(), theirs * 1000, ours / theirs, limit,
                ours <= limit * theirs ? "met" : "MISSED");
    std::fflush(stdout);
}

void ReportLimit(const std::string& what, double figure, const std::string& unit, double limit)
{
    std::printf("%-44s glimpak %9.1f %-3s | limit %9.1f %-3s | %s\n", what.c_str(), figure, unit.c_str(),
                limit, unit.c_str(), figure <= limit ? "met" : "MISSED");
    std::fflush(stdout);
}

void Report(const std::string& what, double ours, const std::string& peer, double theirs,
            const std::string& target)
{
    std::printf("%-44s glimpak %9.3f ms | %-18s %9.3f ms | ratio %5.2f (target %s)\n", what.c_str(),
                ours * 1000, peer.c_str(), theirs * 1000, ours / theirs, target.c_str());
    std::fflush(stdout);
}

std::string BenchLocale()
{
    // Must come before setlocale, which searches this folder; commands started later inherit the
    // variable too.
    setenv("LOCPATH", GLIMPAK_LOCALE_DIR, 1);
    for (const char* name : {"en_US.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            return name;
    return "C";
}

bool DropCaches()
{
    // The kernel drops only clean pages, so unwritten data has to reach the disk first.
    sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    // Sends the buffered text now, so that a refused write shows in the stream's state returned
    // below.
    drop.flush();
    return static_cast<bool>(drop);
}

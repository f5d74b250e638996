// The whole glimpak-pack over the output of its own last run, against the
// same command into an empty folder: an unchanged re-run leaves the old
// chunks alone and writes nothing, and one with an image changed rewrites
// only its chunk; neither may cost more than the first run.
#include "bench/Benches.h"

#include "bench/BenchSupport.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int FileCount = 2000;
constexpr int Runs = 7;

// Files of 20 to 40 KB, so that a 50 KB chunk holds one or two and a run
// writes well over a thousand chunks.
void MakeSources(const std::string& folder)
{
    std::uint32_t seed = 7;
    std::string bytes;
    for (int i = 0; i < FileCount; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.assign(20000 + seed % 20000, static_cast<char>(seed >> 24));
        char name[32];
        std::snprintf(name, sizeof name, "/i%04d.png", i);
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }
}

void Report(const char* what, const TInterleaved& medians, const char* target)
{
    std::printf("%-52s glimpak-pack %.0f ms | into an empty folder %.0f ms | %.2fx | %s\n", what,
                medians.Ours * 1000, medians.Peer * 1000, medians.Ours / medians.Peer, target);
}

// The bytes the command sent to the disk, from /proc/PID/io, read while the
// ended process is still there to be read.
long long WrittenBytes(const std::string& command)
{
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    siginfo_t info{};
    if (child < 0 || waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0)
        throw std::runtime_error("cannot run: " + command);
    std::ifstream io("/proc/" + std::to_string(child) + "/io");
    long long written = -1;
    for (std::string line; std::getline(io, line);)
        if (line.starts_with("write_bytes:"))
            std::istringstream(line.substr(12)) >> written;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("command failed: " + command);
    return written;
}

// One image rewritten at its size with other bytes, a new pattern each time.
void ChangeOneImage(const std::string& folder)
{
    static std::uint32_t round = 0;
    ++round;
    std::fstream image(folder + "/i1000.png", std::ios::binary | std::ios::in | std::ios::out);
    image.seekp(100);
    image.write(reinterpret_cast<const char*>(&round), sizeof round);
}

} // namespace

void RerunBench()
{
    TScratchDir source("rerun-src");
    TScratchDir output("rerun-out");
    TScratchDir empty("rerun-empty");
    MakeSources(source.Path());
    const auto pack = [&](const std::string& folder, const char* quiet = " --quiet") {
        return std::string(GLIMPAK_PACK) + quiet + " --yes --type png --size 50 --out " + ShellQuote(folder) +
               " " + ShellQuote(source.Path()) + " > /dev/null 2> /dev/null";
    };
    const std::string rerun = pack(output.Path());
    const std::string first = pack(empty.Path());
    const std::string warmSources = "cat " + ShellQuote(source.Path()) + "/*.png > /dev/null";
    std::printf("Re-runs: %d files of 20 to 40 KB, 50 KB chunks, whole processes\n", FileCount);
    Shell(rerun);

    // The old output written out to the disk and gone from memory, as a
    // re-run a minute later finds it; the sources in memory for both.
    const bool dropped = DropCaches();
    const auto cold = [&] {
        DropCaches();
        Shell(warmSources);
    };
    if (dropped)
        Report("unchanged re-run over the last run's output, on disk",
               InterleavedMedians(
                   Runs, cold, [&] { Shell(rerun); },
                   [&] {
                       RemoveFolderContents(empty.Path());
                       cold();
                   },
                   [&] { Shell(first); }),
               "no target: the old chunks are read back from the disk to be compared");
    else
        std::printf("%-52s not measured: emptying the page cache needs root\n",
                    "re-run over the last run's output, on disk");

    // The old output still in memory.
    const auto warm = [&] { Shell(warmSources); };
    Report("unchanged re-run over the last run's output, in memory",
           InterleavedMedians(
               Runs, warm, [&] { Shell(rerun); },
               [&] {
                   RemoveFolderContents(empty.Path());
                   warm();
               },
               [&] { Shell(first); }),
           "target <= 0.80x");
    Report("re-run with one image changed at its size, in memory",
           InterleavedMedians(
               Runs,
               [&] {
                   ChangeOneImage(source.Path());
                   warm();
               },
               [&] { Shell(rerun); },
               [&] {
                   RemoveFolderContents(empty.Path());
                   warm();
               },
               [&] { Shell(first); }),
           "target <= 1.00x");
    // As typed, without --quiet: both read the chunks again for their JAR
    // figures (and warn that the images are no PNG files).
    const std::string rerunTyped = pack(output.Path(), "");
    const std::string firstTyped = pack(empty.Path(), "");
    Report("unchanged re-run as typed (no --quiet), in memory",
           InterleavedMedians(
               Runs, warm, [&] { Shell(rerunTyped); },
               [&] {
                   RemoveFolderContents(empty.Path());
                   warm();
               },
               [&] { Shell(firstTyped); }),
           "target <= 0.80x");

    // What reaches the disk: none of an unchanged re-run, one chunk's of a
    // re-run with one image changed.
    Shell(rerun);
    const long long unchanged = WrittenBytes(rerun);
    ChangeOneImage(source.Path());
    const long long changed = WrittenBytes(rerun);
    RemoveFolderContents(empty.Path());
    const long long whole = WrittenBytes(first);
    std::printf("%-52s unchanged %lld | one image changed %lld | first run %lld | target: unchanged 0\n",
                "bytes written to the disk (write_bytes)", unchanged, changed, whole);
}

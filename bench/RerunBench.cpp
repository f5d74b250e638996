// The whole glimpak-pack over the output of its own last run, against the
// same command into an empty folder: replacing old chunks must not cost the
// run the kernel's freeing of their blocks.
#include "bench/Benches.h"

#include "bench/BenchSupport.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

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

void Report(const char* what, const TInterleaved& medians)
{
    std::printf("%-52s glimpak-pack %.0f ms | into an empty folder %.0f ms | %.2fx | target <= 1.05x\n", what,
                medians.Ours * 1000, medians.Peer * 1000, medians.Ours / medians.Peer);
}

} // namespace

void RerunBench()
{
    TScratchDir source("rerun-src");
    TScratchDir output("rerun-out");
    TScratchDir empty("rerun-empty");
    MakeSources(source.Path());
    const auto pack = [&](const std::string& folder) {
        return std::string(GLIMPAK_PACK) + " --quiet --yes --type png --size 50 --out " + ShellQuote(folder) +
               " " + ShellQuote(source.Path()) + " > /dev/null";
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
        Report("re-run over the last run's output, on disk", InterleavedMedians(
                                                                 Runs, cold, [&] { Shell(rerun); },
                                                                 [&] {
                                                                     RemoveFolderContents(empty.Path());
                                                                     cold();
                                                                 },
                                                                 [&] { Shell(first); }));
    else
        std::printf("%-52s not measured: emptying the page cache needs root\n",
                    "re-run over the last run's output, on disk");

    // The old output still in memory.
    const auto warm = [&] { Shell(warmSources); };
    Report("re-run over the last run's output, in memory", InterleavedMedians(
                                                               Runs, warm, [&] { Shell(rerun); },
                                                               [&] {
                                                                   RemoveFolderContents(empty.Path());
                                                                   warm();
                                                               },
                                                               [&] { Shell(first); }));
}

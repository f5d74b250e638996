#include "bench/Benches.h"

#include "bench/BenchSupport.h"
#include "core/FolderScan.h"

#include <cstdio>

namespace {

constexpr int EntryCount = 100000;

} // namespace

void ScanBench()
{
    const std::string locale = BenchLocale();
    TScratchDir folder("scan");
    std::printf("Scanning: %d entries, half of them png, locale %s\n", EntryCount, locale.c_str());
    MakeSpriteFolder(folder.Path(), EntryCount, "txt");

    // The peer keeps what the scan keeps: plain files whose last extension
    // begins with "png" in any case, so that both sort the same lines.
    const std::string findCommand = "LC_ALL=" + locale + " find " + ShellQuote(folder.Path()) +
                                    " -maxdepth 1 -type f -iregex '.*\\.png[^./]*'" +
                                    " -printf '%f\\t%s\\t%A@\\n' | LC_ALL=" + locale + " sort > /dev/null";
    Shell(findCommand); // warm the directory cache
    std::size_t rows = 0;
    const TInterleaved medians = InterleavedMedians(
        5, [] {},
        [&] {
            TRowList list;
            ScanFolder(folder.Path(), itPng, list);
            rows = list.Count();
            list.Row(0); // sorted and ready to show
        },
        [] {}, [&] { Shell(findCommand); });
    Report("scan " + std::to_string(rows) + " matching rows", medians.Ours, "find | sort", medians.Peer,
           "<= 1.00");
}

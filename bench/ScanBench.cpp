#include "Benches.h"

#include "BenchSupport.h"
#include "FolderScan.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int EntryCount = 100000;

void MakeEntries(const std::string& folder)
{
    for (int i = 0; i < EntryCount; ++i) {
        char name[48];
        // Mixed case and digits so that the collation has work to do.
        std::snprintf(name, sizeof name, "/%c%s_%06d.%s", 'a' + (i * 7) % 26, i % 3 ? "Sprite" : "tile",
                      (i * 7919) % EntryCount, i % 2 ? "png" : "txt");
        const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (write(fd, name, 8) != 8)
                std::perror("write");
            close(fd);
        }
    }
}

} // namespace

void ScanBench()
{
    const std::string locale = BenchLocale();
    TScratchDir folder("scan");
    std::printf("Scanning: %d entries, half of them png, locale %s\n", EntryCount, locale.c_str());
    MakeEntries(folder.Path());

    const std::string findCommand = "LC_ALL=" + locale + " find " + ShellQuote(folder.Path()) +
                                    " -maxdepth 1 -type f -printf '%f\\t%s\\t%A@\\n' | LC_ALL=" + locale +
                                    " sort > /dev/null";
    Shell(findCommand); // warm the directory cache
    const double find = MedianTime(5, [] {}, [&] { Shell(findCommand); });
    std::size_t rows = 0;
    const double ours = MedianTime(5, [] {}, [&] {
        TRowList list;
        ScanFolder(folder.Path(), itPng, list);
        rows = list.Count();
        list.Row(0); // sorted and ready to show
    });
    Report("scan " + std::to_string(rows) + " matching rows", ours, "find | sort", find, "<= 1.00");
}

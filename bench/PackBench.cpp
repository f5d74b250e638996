#include "Benches.h"

#include "BenchSupport.h"
#include "FolderScan.h"
#include "PackRun.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int FileCount = 2000;
constexpr std::uint64_t TotalBytes = 256ull << 20;

class TSilentHost : public TRunHost {
public:
    void StartRun() override {}
    void ShowWarning(const std::string&, const std::string&) override {}
    bool ConfirmOverwrite(const std::string&) override { return true; }
    void BeginFile() override {}
    bool KeepRunning() override { return true; }
    void ReportProgress(int) override {}
    void FinishRun(bool) override {}
    void RunFailed() override {}
};

// 1,900 small files of 1 to 64 KiB and 100 large ones sharing the rest.
std::uint64_t MakeSources(const std::string& folder)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<std::uint64_t> sizes;
    std::uint64_t small = 0;
    for (int i = 0; i < FileCount - 100; ++i) {
        sizes.push_back(1024 + next() % (63 * 1024));
        small += sizes.back();
    }
    const std::uint64_t large = (TotalBytes - small) / 100;
    std::uint64_t largest = 0;
    for (int i = 0; i < 100; ++i) {
        sizes.push_back(i == 99 ? TotalBytes - small - large * 99 : large / 2 + next() % large);
        largest = std::max(largest, sizes.back());
    }
    std::string bytes;
    for (int i = 0; i < FileCount; ++i) {
        bytes.resize(sizes[i]);
        for (std::size_t b = 0; b < bytes.size(); b += 4096)
            bytes[b] = static_cast<char>(next());
        char name[32];
        std::snprintf(name, sizeof name, "/f%04d.png", i);
        std::ofstream(folder + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return largest;
}

std::vector<TFileRow> Rows(const std::string& folder)
{
    TRowList list;
    ScanFolder(folder, itPng, list);
    return list.Rows();
}

long PeakKiBOfChild(const std::string& source, const std::string& output)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "glimpak_bench", "pack-child", source.c_str(), output.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the packing child failed");
    return usage.ru_maxrss;
}

} // namespace

int PackChild(const char* sourceFolder, const char* outputFolder)
{
    TSilentHost host;
    TPackRun().Execute(Rows(sourceFolder), outputFolder, "65536", host);
    return 0;
}

void PackBench()
{
    BenchLocale();
    TScratchDir source("pack-src");
    TScratchDir output("pack-out");
    std::printf("Packing: %d files, %llu MiB in all, page cache warm\n", FileCount,
                static_cast<unsigned long long>(TotalBytes >> 20));
    const std::uint64_t largest = MakeSources(source.Path());
    const std::vector<TFileRow> rows = Rows(source.Path());
    Shell("cat " + ShellQuote(source.Path()) + "/*.png > /dev/null");

    const auto clear = [&] { RemoveFolderContents(output.Path()); };
    const std::string catCommand =
        "cat " + ShellQuote(source.Path()) + "/*.png > " + ShellQuote(output.Path()) + "/all.dat";
    const auto runCat = [&] { Shell(catCommand); };
    TSilentHost host;
    for (const char* size : {"65536", "1024", "50"}) {
        const double cat = MedianTime(7, clear, runCat);
        const double ours = MedianTime(7, clear, [&] { TPackRun().Execute(rows, output.Path(), size, host); });
        Report(std::string("pack, chunk size ") + size + " KB", ours, "cat into one file", cat, "<= 1.15");
    }

    clear();
    const long peakKiB = PeakKiBOfChild(source.Path(), output.Path());
    std::printf("%-44s peak RSS %.1f MiB | largest file + 32 MiB = %.1f MiB\n", "pack, memory",
                peakKiB / 1024.0, largest / 1048576.0 + 32);
}

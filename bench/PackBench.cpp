#include "bench/Benches.h"

#include "bench/BenchSupport.h"
#include "core/FolderScan.h"
#include "core/PackRun.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FileCount = 2000;
constexpr std::uint64_t TotalBytes = 256ull << 20;
constexpr int SmallFileCount = 100000;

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

std::uint32_t NextRandom(std::uint32_t& seed)
{
    return seed = seed * 1664525u + 1013904223u;
}

// A file of the given size whose every page differs, written a block at a time.
void MakeFile(const std::string& path, std::uint64_t size, std::uint32_t seed)
{
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::uint64_t done = 0; done < size; done += block.size()) {
        for (std::size_t b = 0; b < block.size(); b += 4096)
            block[b] = static_cast<char>(NextRandom(seed));
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min<std::uint64_t>(block.size(), size - done)));
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// 1,900 small files of 1 to 64 KiB and 100 large ones sharing the rest.
void MakeMixedSources(const std::string& folder)
{
    std::uint32_t seed = 12345;
    std::vector<std::uint64_t> sizes;
    std::uint64_t small = 0;
    for (int i = 0; i < FileCount - 100; ++i) {
        sizes.push_back(1024 + NextRandom(seed) % (63 * 1024));
        small += sizes.back();
    }
    const std::uint64_t large = (TotalBytes - small) / 100;
    for (int i = 0; i < 100; ++i)
        sizes.push_back(i == 99 ? TotalBytes - small - large * 99 : large / 2 + NextRandom(seed) % large);
    for (int i = 0; i < FileCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/f%04d.png", i);
        MakeFile(folder + name, sizes[i], seed + static_cast<std::uint32_t>(i));
    }
}

// 100,000 files of 1 to 4 KiB.
void MakeSmallSources(const std::string& folder)
{
    std::uint32_t seed = 777;
    std::string bytes;
    for (int i = 0; i < SmallFileCount; ++i) {
        bytes.resize(1024 + NextRandom(seed) % (3 * 1024 + 1));
        bytes[0] = static_cast<char>(i);
        char name[32];
        std::snprintf(name, sizeof name, "/s%06d.png", i);
        std::ofstream(folder + name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

std::vector<TFileRow> Rows(const std::string& folder)
{
    TRowList list;
    ScanFolder(folder, itPng, list);
    return list.Rows();
}

// Peak resident memory of a program run to its end, in KiB.
long PeakKiBOf(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout); // else the child's first output would repeat what is buffered
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measured run failed: " + command[0]);
    return usage.ru_maxrss;
}

// System calls of a command and its children, counted by strace.
long SystemCalls(const std::string& command, const std::string& scratch)
{
    const std::string log = scratch + "/strace.log";
    Shell("strace -f -c -o " + ShellQuote(log) + " sh -c " + ShellQuote(command) + " > /dev/null");
    std::ifstream in(log);
    std::string line;
    long calls = -1;
    while (std::getline(in, line))
        if (line.find(" total") != std::string::npos)
            std::sscanf(line.c_str(), "%*s %*s %*s %ld", &calls);
    return calls;
}

// Removes one entry of a folder, or all of them when none is named.
void RemoveEntries(const std::string& folder, const std::string& only)
{
    if (only.empty())
        RemoveFolderContents(folder);
    else
        std::filesystem::remove(folder + "/" + only);
}

// Where each side writes: into an empty folder, or over what it wrote the
// run before (our chunks and text; cat's one file, which it truncates).
enum class TOver { Nothing, OursOnly, Both };

void PackAgainstCat(
    const std::string& what, const std::vector<TFileRow>& rows, const std::string& output,
    const std::string& size, const std::string& catCommand, TOver over, const std::string& target,
    int runs = 7, const std::function<void()>& beforeEach = [] {})
{
    TSilentHost host;
    const auto clearOurs = [&] {
        if (over == TOver::Nothing)
            RemoveFolderContents(output);
        beforeEach();
    };
    const auto clearTheirs = [&] {
        if (over != TOver::Both)
            RemoveEntries(output, over == TOver::OursOnly ? "all.dat" : "");
        beforeEach();
    };
    if (over != TOver::Nothing) {
        TPackRun().Execute(rows, output, size, host);
        Shell(catCommand);
    }
    const TInterleaved medians = InterleavedMedians(
        runs, clearOurs, [&] { TPackRun().Execute(rows, output, size, host); }, clearTheirs,
        [&] { Shell(catCommand); });
    Report(what, medians.Ours, over == TOver::OursOnly ? "cat, new file" : "cat", medians.Peer, target);
}

std::string CatInto(const std::string& sources, const std::string& output)
{
    return "cat " + sources + " > " + ShellQuote(output + "/all.dat");
}

void MixedFiles()
{
    TScratchDir source("pack-src");
    TScratchDir output("pack-out");
    std::printf("Packing: %d files, %llu MiB in all, page cache warm\n", FileCount,
                static_cast<unsigned long long>(TotalBytes >> 20));
    MakeMixedSources(source.Path());
    const std::vector<TFileRow> rows = Rows(source.Path());
    Shell("cat " + ShellQuote(source.Path()) + "/*.png > /dev/null");
    const std::string cat = CatInto(ShellQuote(source.Path()) + "/*.png", output.Path());
    for (const char* size : {"65536", "1024", "50"})
        PackAgainstCat(std::string("pack, chunk size ") + size + " KB", rows, output.Path(), size, cat,
                       TOver::Nothing, "<= 1.15");
    // Replacing costs the freeing of the last run's chunks: measured against
    // cat writing a new file, and against cat replacing its own last file.
    PackAgainstCat("pack, 50 KB, over the last run's output", rows, output.Path(), "50", cat, TOver::OursOnly,
                   "<= 1.05");
    PackAgainstCat("pack, 50 KB, both over their last output", rows, output.Path(), "50", cat, TOver::Both,
                   "<= 1.05");

    // Peak memory with a file of 2 GiB among the others (sparse: memory, not
    // the disk, is measured).
    RemoveFolderContents(output.Path());
    const std::string huge = source.Path() + "/huge.png";
    Shell("truncate -s 2G " + ShellQuote(huge));
    const long peakKiB = PeakKiBOf({"/proc/self/exe", "pack-child", source.Path(), output.Path()});
    std::printf("%-44s peak RSS %.1f MiB | target <= 32 MiB + a little per row\n",
                "pack, memory, 2,000 files and one of 2 GiB", peakKiB / 1024.0);
    std::remove(huge.c_str());
}

void SmallFiles()
{
    TScratchDir source("pack-small-src");
    TScratchDir output("pack-small-out");
    std::printf("Packing: %d files of 1 to 4 KiB, page cache warm\n", SmallFileCount);
    MakeSmallSources(source.Path());
    const std::vector<TFileRow> rows = Rows(source.Path());
    // A long argument list needs a large stack in the shell that passes it.
    const std::string cat = "cd " + ShellQuote(source.Path()) + " && ulimit -s 262144 && " +
                            CatInto("*", output.Path());
    Shell(cat);
    PackAgainstCat("pack 100,000 small files", rows, output.Path(), "65536", cat, TOver::Nothing, "<= 1.00",
                   5);

    RemoveFolderContents(output.Path());
    const std::string pack = std::string(GLIMPAK_PACK) + " --quiet --yes --type png --out " +
                             ShellQuote(output.Path()) + " " + ShellQuote(source.Path());
    const long ours = SystemCalls(pack, output.Path());
    const long theirs = SystemCalls(cat, output.Path());
    std::printf("%-44s glimpak-pack %.2f | cat * %.2f\n", "system calls per file",
                ours / double(SmallFileCount), theirs / double(SmallFileCount));

    // What the command line holds per row: its peak at 100,000 files less its
    // peak at one file.
    TScratchDir one("pack-one");
    Shell("cp " + ShellQuote(source.Path() + "/s000000.png") + " " + ShellQuote(one.Path()));
    const auto peakOf = [&](const std::string& folder) {
        RemoveFolderContents(output.Path());
        return PeakKiBOf({GLIMPAK_PACK, "--quiet", "--yes", "--type", "png", "--out", output.Path(), folder});
    };
    const long base = peakOf(one.Path());
    const long full = peakOf(source.Path());
    std::printf("%-44s %.0f bytes per file (peak %.1f MiB) | target <= 400 bytes per file\n",
                "glimpak-pack memory at 100,000 files", (full - base) * 1024.0 / SmallFileCount,
                full / 1024.0);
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
    MixedFiles();
    SmallFiles();
}

// Four files of 512 MiB, each in a 64 MiB chunk of its own, with the page
// cache warm and then emptied before every run.
void PackBigBench()
{
    BenchLocale();
    TScratchDir source("pack-big-src");
    TScratchDir output("pack-big-out");
    std::printf("Packing: 4 files of 512 MiB\n");
    std::string names;
    for (int i = 0; i < 4; ++i) {
        const std::string path = source.Path() + "/big" + std::to_string(i) + ".png";
        MakeFile(path, 512ull << 20, 99u + static_cast<std::uint32_t>(i));
        names += " " + ShellQuote(path);
    }
    const std::vector<TFileRow> rows = Rows(source.Path());
    const std::string cat = CatInto(names, output.Path());
    Shell(cat);
    PackAgainstCat("pack 4 x 512 MiB, warm", rows, output.Path(), "65536", cat, TOver::Nothing, "<= 1.00", 5);
    if (!DropCaches()) {
        std::printf("%-44s not measured: emptying the page cache needs root\n",
                    "pack 4 x 512 MiB, cache dropped");
        return;
    }
    PackAgainstCat("pack 4 x 512 MiB, cache dropped", rows, output.Path(), "65536", cat, TOver::Nothing,
                   "<= 1.10", 5, [] { DropCaches(); });
}

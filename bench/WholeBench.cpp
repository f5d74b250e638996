// The whole glimpak-pack command, as a build runs it, against cat reading the
// same files into one: process start, listing, checks, copy and loader text
// all counted. Both run through the shell, in turns, from an emptied output
// folder; the figures are medians.
#include "bench/Benches.h"

#include "bench/BenchSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double TimeTarget = 1.10;
constexpr double BytesPerFileTarget = 200;
// Above this many files the shell's "*" is too long for one cat.
constexpr int MostForOneCat = 100000;

// Files of 1 to 4 KiB, each different.
void MakeTinyFiles(const std::string& folder, int count)
{
    std::uint32_t seed = 4242;
    std::vector<char> bytes(4096);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t size = 1024 + seed % (3 * 1024 + 1);
        std::memcpy(bytes.data(), &i, sizeof i);
        char name[32];
        std::snprintf(name, sizeof name, "/t%07d.png", i);
        const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), size) != static_cast<ssize_t>(size))
            throw std::runtime_error("cannot write " + folder + name);
        close(fd);
    }
}

// This build's glimpak-pack, or the one GLIMPAK_BENCH_PACK names (another
// build held against the same cat).
std::string PackProgram()
{
    const char* other = std::getenv("GLIMPAK_BENCH_PACK");
    return ShellQuote(other != nullptr && *other != '\0' ? other : GLIMPAK_PACK);
}

std::string PackCommand(const std::string& source, const std::string& output)
{
    return PackProgram() + " --quiet --yes --type png --out " + ShellQuote(output) + " " + ShellQuote(source);
}

std::string CatCommand(const std::string& source, const std::string& output, int count)
{
    const std::string into = " > " + ShellQuote(output + "/all.dat");
    if (count <= MostForOneCat)
        // A long argument list needs a large stack in the shell that passes it.
        return "cd " + ShellQuote(source) + " && ulimit -s 262144 && cat *" + into;
    return "cd " + ShellQuote(source) + " && printf '%s\\0' * | xargs -0 cat" + into;
}

// Peak resident memory of a shell command, in KiB, as /usr/bin/time -v tells it.
long PeakKiB(const std::string& command, const std::string& scratch)
{
    const std::string log = scratch + "/time.log";
    Shell("/usr/bin/time -v -o " + ShellQuote(log) + " " + command + " > /dev/null");
    std::ifstream in(log);
    std::string line;
    const std::string field = "Maximum resident set size (kbytes):";
    while (std::getline(in, line))
        if (const std::size_t at = line.find(field); at != std::string::npos)
            return std::strtol(line.c_str() + at + field.size(), nullptr, 10);
    throw std::runtime_error("no peak memory in " + log);
}

struct TPlace {
    std::string Label;
    std::string Root;
};

class TPlaceDir {
public:
    TPlaceDir(const std::string& root, const std::string& label)
        : FPath(root + "/glimpak-bench-" + label + "-XXXXXX")
    {
        if (mkdtemp(FPath.data()) == nullptr)
            throw std::runtime_error("cannot make a folder under " + root);
    }
    ~TPlaceDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TPlaceDir(const TPlaceDir&) = delete;
    TPlaceDir& operator=(const TPlaceDir&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// The command's peak memory less its peak with one file, per file.
void MemoryPerFile(const std::string& what, const TPlace& place, const std::string& source,
                   const std::string& output, int count)
{
    const TPlaceDir one(place.Root, "one");
    Shell("cp " + ShellQuote(source + "/t0000000.png") + " " + ShellQuote(one.Path()));
    RemoveFolderContents(output);
    const long base = PeakKiB(PackCommand(one.Path(), output), one.Path());
    RemoveFolderContents(output);
    const long full = PeakKiB(PackCommand(source, output), one.Path());
    const double perFile = (full - base) * 1024.0 / count;
    std::printf("%-44s glimpak %9.0f B   | limit %9.0f B   | %s (peak %.1f MiB, one file %.1f MiB)\n",
                what.c_str(), perFile, BytesPerFileTarget, perFile <= BytesPerFileTarget ? "met" : "MISSED",
                full / 1024.0, base / 1024.0);
    std::fflush(stdout);
}

void WholeCommand(const TPlace& place, int count)
{
    const TPlaceDir source(place.Root, "whole-src");
    const TPlaceDir output(place.Root, "whole-out");
    MakeTinyFiles(source.Path(), count);
    const std::string pack = PackCommand(source.Path(), output.Path()) + " > /dev/null";
    const std::string cat = CatCommand(source.Path(), output.Path(), count);
    Shell(cat); // the sources into the page cache
    const int runs = count >= 1000000 ? 3 : count >= 100000 ? 5 : 9;
    const auto empty = [&] { RemoveFolderContents(output.Path()); };
    const TInterleaved medians = InterleavedMedians(
        runs, empty, [&] { Shell(pack); }, empty, [&] { Shell(cat); });
    char what[64];
    std::snprintf(what, sizeof what, "glimpak-pack, %d files (%s)", count, place.Label.c_str());
    ReportRatio(what, medians.Ours, count <= MostForOneCat ? "cat *" : "printf | xargs cat", medians.Peer,
                TimeTarget);
    if (count >= 100000) {
        std::snprintf(what, sizeof what, "glimpak-pack memory a file, %d (%s)", count, place.Label.c_str());
        MemoryPerFile(what, place, source.Path(), output.Path(), count);
    }
}

} // namespace

void WholeBench(bool million)
{
    const std::string locale = BenchLocale();
    setenv("LC_ALL", locale.c_str(), 1); // for the commands measured
    const std::vector<TPlace> places{{"disk", std::filesystem::temp_directory_path().string()},
                                     {"tmpfs", "/dev/shm"}};
    std::printf("Whole commands: %s against cat, files of 1 to 4 KiB, page cache warm, locale %s\n",
                PackProgram().c_str(), locale.c_str());
    std::vector<int> counts{1000, 10000, 100000};
    if (million)
        counts.push_back(1000000);
    for (const TPlace& place : places)
        for (const int count : counts)
            WholeCommand(place, count);
}

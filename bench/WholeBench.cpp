// The whole glimpak-pack command, as a build runs it, against cat reading the
// same files into one: process start, listing, checks, copy and loader text
// all counted. Both run through the shell, in turns, from an emptied output
// folder; the figures are medians.
#include "bench/Benches.h"

#include "bench/BenchSupport.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double TimeTarget = 1.10;
constexpr double BytesPerFileTarget = 200;
// Above this many files the shell's "*" is too long for one cat.
constexpr int MostForOneCat = 100000;

// The first 33 bytes of a 16 x 16 PNG of 8-bit palette: signature and IHDR.
constexpr unsigned char PngHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                     13,   'I', 'H', 'D', 'R',  0,    0,    0,    16,   0,    0,
                                     0,    16,  8,   3,   0,    0,    0,    0x28, 0x2d, 0x0f, 0x53};

// Files of 1 to 4 KiB, each different; sprites (a PNG head) unless told,
// since a file that is not one gets a warning of its own in a default run.
void MakeTinyFiles(const std::string& folder, int count, bool sprites = true)
{
    std::uint32_t seed = 4242;
    std::vector<char> bytes(4096);
    if (sprites)
        std::memcpy(bytes.data(), PngHead, sizeof PngHead);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t size = 1024 + seed % (3 * 1024 + 1);
        std::memcpy(bytes.data() + (sprites ? sizeof PngHead : 0), &i, sizeof i);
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

// The command as a build script types it: defaults, and the quiet run beside it.
std::string PackCommand(const std::string& source, const std::string& output, bool quiet = true,
                        const std::string& options = "")
{
    return PackProgram() + (quiet ? " --quiet" : "") + " --yes --type png " + options + "--out " +
           ShellQuote(output) + " " + ShellQuote(source);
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

// System calls of a command, counted by strace: all of them, and those of
// one name.
struct TCalls {
    long All = 0;
    long Named = 0;
};

TCalls SystemCalls(const std::string& command, const std::string& name, const std::string& scratch)
{
    const std::string log = scratch + "/strace.log";
    Shell("strace -f -c -o " + ShellQuote(log) + " sh -c " + ShellQuote(command) + " > /dev/null 2>&1");
    std::ifstream in(log);
    TCalls calls;
    for (std::string line; std::getline(in, line);) {
        long count = 0;
        char called[64] = "";
        // % time, seconds, usecs/call, calls, [errors,] syscall
        if (std::sscanf(line.c_str(), "%*f %*f %*d %ld %*d %63s", &count, called) == 2 ||
            std::sscanf(line.c_str(), "%*f %*f %*d %ld %63s", &count, called) == 2) {
            if (name == called)
                calls.Named = count;
            if (std::string(called) == "total")
                calls.All = count;
        }
    }
    return calls;
}

// Medians of commands timed in turns, each after emptying the output folder.
std::vector<double> TurnMedians(int runs, const std::string& output, const std::vector<std::string>& commands)
{
    std::vector<std::vector<double>> times(commands.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t c = 0; c < commands.size(); ++c) {
            RemoveFolderContents(output);
            times[c].push_back(TimeOnce([&] { Shell(commands[c]); }));
        }
    std::vector<double> medians;
    for (std::vector<double>& each : times) {
        std::sort(each.begin(), each.end());
        medians.push_back(each[each.size() / 2]);
    }
    return medians;
}

// The default run, the quiet run and cat, on all cores or on two: the quiet
// run against cat, the default run against the quiet one.
void DefaultAndQuiet(const std::string& what, const std::string& source, const std::string& output,
                     const std::string& cat, const std::string& options, int runs, bool twoCores)
{
    const std::string pin = twoCores ? "taskset -c 0,1 " : "";
    const std::string quiet = pin + PackCommand(source, output, true, options) + " > /dev/null";
    // Warnings, as a build log takes them; the line goes to standard output.
    const std::string loud = pin + PackCommand(source, output, false, options) + " > /dev/null 2>&1";
    const std::string pinnedCat = twoCores ? pin + "sh -c " + ShellQuote(cat) : cat;
    const std::vector<double> medians = TurnMedians(runs, output, {loud, quiet, pinnedCat});
    const std::string where = twoCores ? ", 2 cores" : "";
    ReportRatio("glimpak-pack -q, " + what + where, medians[1], "cat", medians[2], TimeTarget);
    ReportRatio("glimpak-pack, " + what + where, medians[0], "the same with -q", medians[1], TimeTarget);
}

// A build's list of byproducts, against packing the same files: the names
// follow from the sizes the listing tells, so no source is opened.
void ListOutputs(const TPlace& place, const std::string& source, const std::string& output, int count)
{
    const std::string list = PackProgram() + " --list-outputs -q --type png --out " + ShellQuote(output) +
                             " " + ShellQuote(source) + " > /dev/null";
    const std::vector<double> medians = TurnMedians(count >= 1000000 ? 3 : 5, output,
                                                    {list, PackCommand(source, output) + " > /dev/null"});
    char what[64];
    std::snprintf(what, sizeof what, "--list-outputs -q, %d files (%s)", count, place.Label.c_str());
    ReportRatio(what, medians[0], "glimpak-pack -q", medians[1], 0.10);
    const TCalls calls = SystemCalls(list, "openat", output);
    std::printf("%-44s %.2f system calls a file, %.2f opens a file | target: the listing's one stat a file\n",
                "--list-outputs -q, its system calls", calls.All / double(count),
                calls.Named / double(count));
}

void WholeCommand(const TPlace& place, int count)
{
    const TPlaceDir source(place.Root, "whole-src");
    const TPlaceDir output(place.Root, "whole-out");
    MakeTinyFiles(source.Path(), count);
    const std::string cat = CatCommand(source.Path(), output.Path(), count);
    Shell(cat); // the sources into the page cache
    const int runs = count >= 1000000 ? 3 : count >= 100000 ? 5 : 9;
    char what[64];
    std::snprintf(what, sizeof what, "%d files (%s)", count, place.Label.c_str());
    DefaultAndQuiet(what, source.Path(), output.Path(), cat, "", runs, false);
    // A phone's pack and a large folder on two cores too.
    if ((count == 1000 || count == 100000) && place.Label == "disk")
        DefaultAndQuiet(what, source.Path(), output.Path(), cat, "", runs, true);
    if (count >= 100000) {
        std::snprintf(what, sizeof what, "glimpak-pack memory a file, %d (%s)", count, place.Label.c_str());
        MemoryPerFile(what, place, source.Path(), output.Path(), count);
        ListOutputs(place, source.Path(), output.Path(), count);
    }
}

// A file of the given size whose every page differs: one random byte a page.
void MakeLargeFile(const std::string& path, std::uint64_t size, std::uint32_t seed, bool random = false)
{
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    std::memcpy(block.data(), PngHead, sizeof PngHead);
    for (std::uint64_t done = 0; done < size; done += block.size()) {
        for (std::size_t b = done == 0 ? sizeof PngHead : 0; b < block.size(); b += random ? 1 : 4096)
            block[b] = static_cast<char>(seed = seed * 1664525u + 1013904223u);
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min<std::uint64_t>(block.size(), size - done)));
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The sizes of the table: one large image, a pack of 30 MB of
// images that do not shrink, 20,000 sprites in chunks of 50 KB, and 10,000
// files that are not PNGs, each warned of.
void PackRows(const std::string& root)
{
    {
        const TPlaceDir source(root, "one-large");
        const TPlaceDir output(root, "one-large-out");
        MakeLargeFile(source.Path() + "/large.png", std::uint64_t{256} << 20, 7);
        const std::string cat = "cat " + ShellQuote(source.Path()) + "/large.png > " +
                                ShellQuote(output.Path() + "/all.dat");
        Shell(cat);
        for (const bool twoCores : {false, true})
            DefaultAndQuiet("one image of 256 MiB", source.Path(), output.Path(), cat, "--size 65536 ", 9,
                            twoCores);
    }
    {
        const TPlaceDir source(root, "pack30");
        const TPlaceDir output(root, "pack30-out");
        for (int i = 0; i < 300; ++i)
            MakeLargeFile(source.Path() + "/p" + std::to_string(1000 + i) + ".png", 100000, 31u + i, true);
        const std::string cat = "cat " + ShellQuote(source.Path()) + "/*.png > " +
                                ShellQuote(output.Path() + "/all.dat");
        Shell(cat);
        for (const bool twoCores : {false, true})
            DefaultAndQuiet("a pack of 30 MB", source.Path(), output.Path(), cat, "", 9, twoCores);
    }
    for (const bool sprites : {true, false}) {
        const int count = sprites ? 20000 : 10000;
        const TPlaceDir source(root, "small");
        const TPlaceDir output(root, "small-out");
        MakeTinyFiles(source.Path(), count, sprites);
        const std::string cat = CatCommand(source.Path(), output.Path(), count);
        Shell(cat);
        DefaultAndQuiet(sprites ? "20,000 sprites, 50 KB chunks" : "10,000 files not PNG, 50 KB",
                        source.Path(), output.Path(), cat, "--size 50 ", 9, false);
    }
}

// The pack, its status and its last line, as the shell tells them.
std::string Outcome(const std::string& command, const std::string& scratch)
{
    const std::string log = scratch + "/outcome.log";
    const int status = std::system((command + " > " + ShellQuote(log) + " 2>&1").c_str());
    std::ifstream in(log);
    std::string last;
    std::string warned;
    for (std::string line; std::getline(in, line);) {
        if (line.find("--jar-budget") != std::string::npos && line.find("warning") != std::string::npos)
            warned = " (budget warned of)";
        last = line;
    }
    const std::size_t figure = last.rfind("; ");
    return "exit " + std::to_string(WEXITSTATUS(status)) + warned + ": " +
           (figure == std::string::npos ? last : last.substr(figure + 2));
}

// A command under a limit: set by a shell of its own, which then becomes the
// command, so that no shell of its own redirections needs a descriptor more.
std::string Limited(const std::string& limit, const std::string& command)
{
    return "sh -c " + ShellQuote("ulimit " + limit + " && exec " + command);
}

// The JAR figure where it cannot be had, and an empty chunk beside jar's.
void FigureRows(const std::string& root)
{
    const TPlaceDir source(root, "figure");
    const TPlaceDir output(root, "figure-out");
    MakeTinyFiles(source.Path(), 1000);
    for (const int kib : {16000, 30000, 60000}) {
        RemoveFolderContents(output.Path());
        const std::string what = "ulimit -v " + std::to_string(kib) + ", 1,000 sprites";
        std::printf(
            "%-44s %s | target: exit 0, the pack complete, the figure or why not\n", what.c_str(),
            Outcome(Limited("-v " + std::to_string(kib), PackCommand(source.Path(), output.Path(), false)),
                    root)
                .c_str());
    }
    for (const int descriptors : {9, 10, 11, 12}) {
        RemoveFolderContents(output.Path());
        const std::string what = "ulimit -n " + std::to_string(descriptors) + ", --jar-budget=1";
        std::printf("%-44s %s | target: the budget checked, or a failure saying why\n", what.c_str(),
                    Outcome(Limited("-n " + std::to_string(descriptors),
                                    PackCommand(source.Path(), output.Path(), false, "--jar-budget=1 ")),
                            root)
                        .c_str());
    }
    // The first file larger than the chunk: MixImage_1.dat is empty.
    const TPlaceDir empty(root, "empty-first");
    MakeLargeFile(empty.Path() + "/a.png", 70000, 3);
    RemoveFolderContents(output.Path());
    Shell(PackCommand(empty.Path(), output.Path(), true,
                      "--size 64 --manifest " + ShellQuote(output.Path() + "/m.json") + " ") +
          " > /dev/null");
    std::ifstream manifest(output.Path() + "/m.json");
    const std::string text((std::istreambuf_iterator<char>(manifest)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\"deflated\":");
    const std::string ours = at == std::string::npos
                                 ? "none"
                                 : text.substr(at + 11, text.find_first_of(",}", at) - at - 11);
    const std::string jar =
        "cd " + ShellQuote(output.Path()) +
        " && jar cf t.jar MixImage_1.dat && zipinfo -l t.jar MixImage_1.dat | awk '{print $6}'";
    std::printf("%-44s glimpak %s bytes | jar: ", "an empty chunk in the JAR", ours.c_str());
    std::fflush(stdout);
    if (std::system(("command -v jar > /dev/null && " + jar).c_str()) != 0)
        std::printf("(no jar here) | target: 0, as jar stores it\n");
}

// Each file is looked at twice: at its open, for the size that places it,
// and after its copy, for the times that tell a rewrite at the same size.
void LooksAFile(const std::string& root)
{
    const TPlaceDir source(root, "looks");
    const TPlaceDir output(root, "looks-out");
    constexpr int Count = 10000;
    MakeTinyFiles(source.Path(), Count);
    const TCalls calls = SystemCalls(PackCommand(source.Path(), output.Path()), "newfstatat", root);
    std::printf("%-44s %.2f system calls a file, %.2f fstat a file | 2: the size before the copy, the times "
                "after it\n",
                "glimpak-pack -q, 10,000 sprites", calls.All / double(Count), calls.Named / double(Count));
}

} // namespace

void WholeBench(bool million)
{
    const std::string locale = BenchLocale();
    setenv("LC_ALL", locale.c_str(), 1); // for the commands measured
    const std::vector<TPlace> places{{"disk", std::filesystem::temp_directory_path().string()},
                                     {"tmpfs", "/dev/shm"}};
    std::printf(
        "Whole commands: %s as typed (no -q; warnings to a log) and with -q, against cat; sprites of 1 "
        "to 4 KiB with a PNG head, page cache warm, locale %s\n",
        PackProgram().c_str(), locale.c_str());
    std::vector<int> counts{1000, 10000, 100000};
    if (million)
        counts.push_back(1000000);
    for (const TPlace& place : places)
        for (const int count : counts)
            WholeCommand(place, count);
    PackRows(places[0].Root);
    FigureRows(places[0].Root);
    LooksAFile(places[0].Root);
}

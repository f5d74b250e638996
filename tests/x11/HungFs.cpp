// Stands in for a network mount whose server stopped answering, or answers
// slowly: a FUSE file system of one folder, which in each mode holds up
// another part of what a reader asks. Nothing else reproduces a call that
// hangs for good on a folder or a file that looks ordinary.
//   glimpak_x11_hung_fs MODE MOUNT_POINT
// MODE is one of
//   reads    "hung.png", 4096 bytes, listed and looked up, whose reads never
//            return;
//   listing  "hung.png" as in reads, but the folder's listing never returns;
//   lookups  the folder lists "hung.png", but looking it up never returns;
//   paced    100,000 files "000000.lbm" to "099999.lbm" of 10 bytes, listed
//            last first, their kind in the listing; looking them up takes a
//            millisecond every 20 files: a scan that lasts some seconds on
//            any machine, though the folder's subfolders are read at once.
// It stays in front; only SIGKILL ends it while a call hangs, and its mount
// is then gone too.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

enum class TMode { Reads, Listing, Lookups, Paced };

struct TModeName {
    const char* Name;
    TMode Mode;
};
constexpr TModeName Modes[] = {{"reads", TMode::Reads},
                               {"listing", TMode::Listing},
                               {"lookups", TMode::Lookups},
                               {"paced", TMode::Paced}};

TMode Mode = TMode::Reads;

constexpr const char* HungName = "hung.png";
constexpr off_t HungSize = 4096;
constexpr int PacedFiles = 100000;
constexpr off_t PacedSize = 10;
constexpr int PacedLookups = 20;
constexpr auto PacedPause = std::chrono::milliseconds(1);
std::atomic<int> LookedUp = 0;

// The server that never answers.
[[noreturn]] void NeverAnswer()
{
    for (;;)
        pause();
}

// The paced file at a place in the listing, the last made first.
std::string PacedName(int place)
{
    char name[16];
    std::snprintf(name, sizeof name, "%06d.lbm", PacedFiles - 1 - place);
    return name;
}

bool IsFile(const char* path)
{
    if (Mode != TMode::Paced)
        return std::strcmp(path + 1, HungName) == 0;
    int number = -1;
    char rest = 0;
    return std::sscanf(path, "/%6d.lb%c", &number, &rest) == 2 && rest == 'm' && number >= 0 &&
           number < PacedFiles && std::strlen(path) == 11;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info*)
{
    std::memset(info, 0, sizeof *info);
    // Times that never change: a file that seems to change has its cached
    // pages dropped, which waits on the hung read's page.
    info->st_atime = info->st_mtime = info->st_ctime = 1797771845;
    if (std::strcmp(path, "/") == 0) {
        info->st_mode = S_IFDIR | 0755;
        info->st_nlink = 2;
        return 0;
    }
    if (!IsFile(path))
        return -ENOENT;
    if (Mode == TMode::Lookups)
        NeverAnswer();
    if (Mode == TMode::Paced && ++LookedUp % PacedLookups == 0)
        std::this_thread::sleep_for(PacedPause);
    info->st_mode = S_IFREG | 0644;
    info->st_nlink = 1;
    info->st_size = Mode == TMode::Paced ? PacedSize : HungSize;
    return 0;
}

// Each call fills one page of the listing from the place the reader asks
// for: ".", "..", then the files; the paced files with their kind.
int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info*,
            fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    if (Mode == TMode::Listing)
        NeverAnswer();
    const int files = Mode == TMode::Paced ? PacedFiles : 1;
    struct stat kind {};
    kind.st_mode = S_IFREG;
    for (off_t place = offset; place < files + 2; ++place) {
        const bool file = place >= 2;
        const std::string name = !file                  ? (place == 0 ? "." : "..")
                                 : Mode == TMode::Paced ? PacedName(static_cast<int>(place - 2))
                                                        : HungName;
        const struct stat* told = file && Mode == TMode::Paced ? &kind : nullptr;
        if (fill(buffer, name.c_str(), told, place + 1, fuse_fill_dir_flags{}) != 0)
            break;
    }
    return 0;
}

int Open(const char* path, fuse_file_info* file)
{
    if (!IsFile(path))
        return -ENOENT;
    // Past the page cache, as a network mount's reads of a file it cannot
    // cache: the reader waits on the server alone, as a process does that
    // can still be killed.
    file->direct_io = 1;
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info*)
{
    if (Mode != TMode::Paced)
        NeverAnswer();
    const off_t left = offset < PacedSize ? PacedSize - offset : 0;
    const size_t count = size < static_cast<size_t>(left) ? size : static_cast<size_t>(left);
    std::memset(buffer, 'x', count);
    return static_cast<int>(count);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    bool known = false;
    for (const TModeName& mode : Modes)
        if (std::strcmp(argv[1], mode.Name) == 0) {
            Mode = mode.Mode;
            known = true;
        }
    if (!known)
        return 2;
    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    // In front, many threads, so that a hung call leaves the others answering.
    char* arguments[] = {argv[0], const_cast<char*>("-f"), argv[2], nullptr};
    return fuse_main(3, arguments, &operations, nullptr);
}

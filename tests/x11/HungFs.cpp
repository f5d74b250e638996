// Stands in for a network mount whose server stopped answering: a FUSE file
// system of one folder holding "hung.png", 4096 bytes, whose listing and
// lookups answer but whose reads never do. Nothing else reproduces a read
// that hangs for good on a file that looks regular.
//   glimpak_x11_hung_fs MOUNT_POINT   (stays in front; only SIGKILL ends it
//   while a read hangs, and its mount is then gone too)
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* FileName = "hung.png";
constexpr off_t FileSize = 4096;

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
    if (std::strcmp(path + 1, FileName) == 0) {
        info->st_mode = S_IFREG | 0644;
        info->st_nlink = 1;
        info->st_size = FileSize;
        return 0;
    }
    return -ENOENT;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, FileName, nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int Open(const char* path, fuse_file_info* file)
{
    if (std::strcmp(path + 1, FileName) != 0)
        return -ENOENT;
    // Past the page cache, as a network mount's reads of a file it cannot
    // cache: the reader waits on the server alone, as a process does that
    // can still be killed.
    file->direct_io = 1;
    return 0;
}

// The server that never answers.
int Read(const char*, char*, size_t, off_t, fuse_file_info*)
{
    for (;;)
        pause();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    // In front, many threads, so that a hung read leaves lookups answering.
    char* arguments[] = {argv[0], const_cast<char*>("-f"), argv[1], nullptr};
    return fuse_main(3, arguments, &operations, nullptr);
}

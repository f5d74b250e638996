// The engine's file-system calls on Linux and other POSIX systems.
#include "Disk.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>

namespace Disk {

namespace {

TStatus LastError()
{
    return TStatus(errno);
}

TStatus Result(bool ok)
{
    return ok ? TStatus() : LastError();
}

TKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return TKind::File;
    if (S_ISDIR(mode))
        return TKind::Folder;
    if (S_ISLNK(mode))
        return TKind::Link;
    return TKind::Other;
}

TEntry EntryOf(const struct stat& info)
{
    return TEntry{KindOfMode(info.st_mode), static_cast<std::int64_t>(info.st_size), info.st_atim,
                  TFileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}};
}

#ifdef STATX_TYPE
// statx asks only for what the engine uses; a kernel or sandbox without it
// gets fstatat.
std::atomic<bool> GStatxMissing = false;

bool StatxAt(int dirFd, const char* name, int flags, TEntry& entry)
{
    struct statx info {};
    if (statx(dirFd, name, flags, STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_INO, &info) != 0)
        return false;
    entry = TEntry{KindOfMode(info.stx_mode), static_cast<std::int64_t>(info.stx_size),
                   std::timespec{static_cast<std::time_t>(info.stx_atime.tv_sec),
                                 static_cast<long>(info.stx_atime.tv_nsec)},
                   TFileId{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino}};
    return true;
}
#endif

TStatus StatRelative(int dirFd, const char* name, bool followLinks, TEntry& entry)
{
    const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
#ifdef STATX_TYPE
    if (!GStatxMissing) {
        if (StatxAt(dirFd, name, flags, entry))
            return TStatus();
        if (errno != ENOSYS)
            return LastError();
        GStatxMissing = true;
    }
#endif
    struct stat info {};
    if (fstatat(dirFd, name, &info, flags) != 0)
        return LastError();
    entry = EntryOf(info);
    return TStatus();
}

TKind KindOfDirent(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return TKind::File;
    case DT_DIR:
        return TKind::Folder;
    case DT_LNK:
        return TKind::Link;
    case DT_UNKNOWN:
        return TKind::Unknown;
    default:
        return TKind::Other;
    }
}

// Why an existing entry stands in the way of a new file: a read-only file
// says so, a folder says it is one.
int WhyTaken(int dirFd, const char* name)
{
    struct stat info {};
    if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (S_ISREG(info.st_mode) && faccessat(dirFd, name, W_OK, AT_EACCESS) != 0)
        return errno;
    return EEXIST;
}

} // namespace

bool TStatus::NotFound() const
{
    return FCode == ENOENT;
}

bool TStatus::Busy() const
{
    return FCode == EWOULDBLOCK || FCode == EAGAIN;
}

bool TStatus::Denied() const
{
    return FCode == EACCES;
}

std::string TStatus::Reason() const
{
    return FCode == 0 ? std::string() : std::string(std::strerror(FCode));
}

THandle::~THandle()
{
    if (FFd >= 0)
        close(FFd);
}

THandle::THandle(THandle&& other) noexcept : FFd(other.FFd)
{
    other.FFd = -1;
}

THandle& THandle::operator=(THandle&& other) noexcept
{
    if (this != &other) {
        if (FFd >= 0)
            close(FFd);
        FFd = other.FFd;
        other.FFd = -1;
    }
    return *this;
}

TStatus THandle::Close()
{
    const int fd = FFd;
    FFd = -1;
    // After EINTR the descriptor is gone on Linux; retrying could close another.
    return Result(close(fd) == 0 || errno == EINTR);
}

TStatus OpenFolder(const std::string& path, THandle& folder)
{
    folder = THandle(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return Result(folder.IsOpen());
}

TStatus OpenFolderForLookup(const std::string& path, THandle& folder)
{
#ifdef O_PATH
    folder = THandle(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return Result(folder.IsOpen());
#else
    return OpenFolder(path, folder);
#endif
}

TStatus CreateFolders(const std::string& path)
{
    // Each prefix that ends before a separator, then the whole path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        struct stat info {};
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 &&
            (errno != EEXIST || stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
            return TStatus(errno == EEXIST ? ENOTDIR : errno);
        if (end == std::string::npos)
            return TStatus();
    }
}

TStatus LockFolder(const THandle& folder)
{
    int result = 0;
    do
        result = flock(folder.Fd(), LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return Result(result == 0);
}

TStatus StatAt(const THandle& folder, const std::string& name, bool followLinks, TEntry& entry)
{
    return StatRelative(folder.Fd(), name.c_str(), followLinks, entry);
}

TStatus TryUpdateAt(const THandle& folder, const std::string& name)
{
    // O_NONBLOCK: a pipe under the name must not hang the question.
    const THandle file(openat(folder.Fd(), name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return Result(file.IsOpen());
}

TStatus RemoveAt(const THandle& folder, const std::string& name)
{
    return Result(unlinkat(folder.Fd(), name.c_str(), 0) == 0);
}

TStatus FreeAt(const THandle& folder, const std::string& name)
{
    return TStatus(WhyTaken(folder.Fd(), name.c_str()));
}

TStatus RenameAt(const THandle& folder, const std::string& from, const std::string& to)
{
    return Result(renameat(folder.Fd(), from.c_str(), folder.Fd(), to.c_str()) == 0);
}

TStatus OpenForReadingAt(const THandle& folder, const std::string& name, THandle& file, TEntry& entry)
{
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the run.
    file = THandle(openat(folder.Fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return LastError();
    struct stat info {};
    if (fstat(file.Fd(), &info) != 0)
        return LastError();
    entry = EntryOf(info);
    return TStatus();
}

std::string WhyNotAFile(TKind kind)
{
    return kind == TKind::Folder ? TStatus(EISDIR).Reason() : std::string("Not a regular file");
}

TStatus CreateAt(const THandle& folder, const std::string& name, THandle& file)
{
    file = THandle(openat(folder.Fd(), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.IsOpen())
        return TStatus();
    if (errno != EEXIST)
        return LastError();
    const int taken = WhyTaken(folder.Fd(), name.c_str());
    return TStatus(taken != 0 ? taken : EEXIST);
}

void WillReadWhole(const THandle& file)
{
    posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

TStatus Write(const THandle& file, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(file.Fd(), data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        if (written == 0)
            return TStatus(EIO);
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return TStatus();
}

TStatus Read(const THandle& file, char* data, std::size_t length, std::size_t& got)
{
    for (;;) {
        const ssize_t result = read(file.Fd(), data, length);
        if (result >= 0) {
            got = static_cast<std::size_t>(result);
            return TStatus();
        }
        if (errno != EINTR)
            return LastError();
    }
}

TStatus CopyInKernel(const THandle& from, const THandle& to, std::size_t length, std::size_t& copied)
{
    for (;;) {
        const ssize_t result = copy_file_range(from.Fd(), nullptr, to.Fd(), nullptr, length, 0);
        if (result >= 0) {
            copied = static_cast<std::size_t>(result);
            return TStatus();
        }
        if (errno != EINTR)
            return LastError();
    }
}

TStatus StillNamed(const THandle& file)
{
    struct stat info {};
    return TStatus(fstat(file.Fd(), &info) == 0 && info.st_nlink == 0 ? ENOENT : 0);
}

TListing::~TListing()
{
    if (FDir != nullptr)
        closedir(static_cast<DIR*>(FDir));
}

TStatus TListing::Open(const std::string& path)
{
    FDir = opendir(path.c_str());
    return Result(FDir != nullptr);
}

TStatus TListing::Open(const THandle& folder)
{
    const int fd = openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    FDir = fdopendir(fd);
    if (FDir == nullptr) {
        const TStatus failed = LastError();
        close(fd);
        return failed;
    }
    return TStatus();
}

bool TListing::Next(const char*& name, TKind& kind)
{
    const dirent* entry = readdir(static_cast<DIR*>(FDir));
    if (entry == nullptr)
        return false;
    name = entry->d_name;
    kind = KindOfDirent(entry->d_type);
    return true;
}

TStatus TListing::Stat(const char* name, TEntry& entry) const
{
    return StatRelative(dirfd(static_cast<DIR*>(FDir)), name, true, entry);
}

int StandardErrorColumns()
{
    winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace Disk

// The platform unit on Linux and other POSIX systems.
#include "core/Disk.h"

#include "core/Error.h"
#include "core/Path.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace Disk {

// Carries out the engine's file, folder, lock, terminal and signal work with POSIX and Linux
// calls, mostly answering with a TStatus that holds an errno value, 0 for success. A THandle owns
// its descriptor and, for a folder locked through a file, that lock file's descriptor too; most
// calls take such a folder handle and a name relative to it. Failures are read from errno, so no
// other call may come between the failing one and LastError or Result. Signal handlers only set
// process-wide variables or write to a pipe, and ordinary code or a reader thread picks up the
// rest. CountInterrupts and TSignalThread claim the same signals, so the one installed last
// receives them.
struct THandleAccess {
    static int Fd(const THandle& handle) { return static_cast<int>(handle.FNative); }
    // A lock file that holds the folder's lock.
    static void Hold(const THandle& handle, int fd) { handle.FHeld = fd; }
    // Must run before the handle's own descriptor is closed, because the lock file is unlinked
    // relative to it.
    static void LetGo(const THandle& handle);
    // Any negative descriptor becomes Closed, so the result of an open call can be passed straight
    // in and tested with IsOpen; errno is left as that call set it.
    static THandle Made(int fd)
    {
        THandle handle;
        handle.FNative = fd < 0 ? THandle::Closed : fd;
        return handle;
    }
};

// The pointer stays null until an Open succeeds, and the destructor closes the stream only when it
// is set.
struct TListingState {
    DIR* Dir = nullptr;
};

namespace {

int Fd(const THandle& handle)
{
    return THandleAccess::Fd(handle);
}

THandle Made(int fd)
{
    return THandleAccess::Made(fd);
}

TStatus LastError()
{
    return TStatus(errno);
}

// The condition is evaluated before the body runs, so errno still belongs to the call made in the
// argument.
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
    if (S_ISFIFO(mode))
        return TKind::Pipe;
    if (S_ISSOCK(mode))
        return TKind::Socket;
    if (S_ISCHR(mode))
        return TKind::CharDevice;
    if (S_ISBLK(mode))
        return TKind::BlockDevice;
    return TKind::Other;
}

// Nanoseconds stay below 1,000,000,000, which fits a signed 32-bit number (at most 2,147,483,647).
TTime TimeOf(const struct timespec& time)
{
    return TTime{time.tv_sec, static_cast<std::int32_t>(time.tv_nsec)};
}

// Device and inode together identify the file itself, so two hard links to one file give the same
// TFileId.
TEntry EntryOf(const struct stat& info)
{
    return TEntry{KindOfMode(info.st_mode),
                  static_cast<std::int64_t>(info.st_size),
                  TimeOf(info.st_atim),
                  TimeOf(info.st_mtim),
                  TimeOf(info.st_ctim),
                  TFileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}};
}

#ifdef STATX_TYPE
// statx asks only for what the engine uses; a kernel or sandbox without it
// gets fstatat.
std::atomic<bool> GStatxMissing = false;

TTime TimeOf(const struct statx_timestamp& time)
{
    return TTime{time.tv_sec, static_cast<std::int32_t>(time.tv_nsec)};
}

// On failure the entry is left untouched and errno tells why. The device comes in two halves here;
// makedev joins them into the form of st_dev, so ids from this function and from EntryOf can be
// compared.
bool StatxAt(int dirFd, const char* name, int flags, TEntry& entry)
{
    struct statx info {};
    if (statx(dirFd, name, flags,
              STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_INO, &info) != 0)
        return false;
    entry = TEntry{
        KindOfMode(info.stx_mode), static_cast<std::int64_t>(info.stx_size),
        TimeOf(info.stx_atime),    TimeOf(info.stx_mtime),
        TimeOf(info.stx_ctime),    TFileId{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino}};
    return true;
}
#endif

// Tries statx first and falls back to fstatat only on ENOSYS; any other error, such as ENOENT, is
// the real answer and is returned at once.
TStatus StatRelative(int dirFd, const char* name, bool followLinks, TEntry& entry)
{
    const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
#ifdef STATX_TYPE
    if (!GStatxMissing) {
        if (StatxAt(dirFd, name, flags, entry))
            return TStatus();
        if (errno != ENOSYS)
            return LastError();
        // Remembered for the whole process, so later lookups skip the failing call. Threads that
        // get here together store the same value.
        GStatxMissing = true;
    }
#endif
    struct stat info {};
    if (fstatat(dirFd, name, &info, flags) != 0)
        return LastError();
    entry = EntryOf(info);
    return TStatus();
}

// DT_UNKNOWN means the file system did not tell the type, so it is kept apart from Other; a stat
// is needed to learn the kind. A link is reported as a link, not as its target.
TKind KindOfDirent(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return TKind::File;
    case DT_DIR:
        return TKind::Folder;
    case DT_LNK:
        return TKind::Link;
    case DT_FIFO:
        return TKind::Pipe;
    case DT_SOCK:
        return TKind::Socket;
    case DT_CHR:
        return TKind::CharDevice;
    case DT_BLK:
        return TKind::BlockDevice;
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
    // 0 means the name is free. Links are not followed, so even a link to nothing counts as an
    // entry in the way.
    if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // AT_EACCESS asks with the effective user and group, the ones an actual open would be judged
    // by.
    if (S_ISREG(info.st_mode) && faccessat(dirFd, name, W_OK, AT_EACCESS) != 0)
        return errno;
    return EEXIST;
}

} // namespace

// The file that locks a folder opened only to look names up in (one that
// may be written but not listed), which cannot be locked itself; every run
// that may list the folder looks for it too.
constexpr const char* LockFileName = ".glimpak-lock";

// Its name goes first: a run that opened the file meanwhile then finds that
// its lock holds a file of no name, and makes another.
void THandleAccess::LetGo(const THandle& handle)
{
    // Handles without a lock file return here, which lets the destructor, Close and the assignment
    // call this unconditionally.
    if (handle.FHeld == THandle::Closed)
        return;
    unlinkat(Fd(handle), LockFileName, 0);
    close(static_cast<int>(handle.FHeld));
    handle.FHeld = THandle::Closed;
}

bool TStatus::NotFound() const
{
    return FCode == ENOENT;
}

bool TStatus::Busy() const
{
    // The two codes are one number on Linux but may differ on other systems. LockNow gives this
    // when another holder has the lock.
    return FCode == EWOULDBLOCK || FCode == EAGAIN;
}

bool TStatus::Denied() const
{
    return FCode == EACCES;
}

bool TStatus::TooLong() const
{
    return FCode == ENAMETOOLONG;
}

bool TStatus::Taken() const
{
    return FCode == EEXIST;
}

bool TStatus::Interrupted() const
{
    return FCode == EINTR;
}

// POSIX lets a file be unlinked or renamed while it is open, so no error is classed this way;
// RemovalFreesTheName rests on the same rule.
bool TStatus::InUse() const
{
    return false;
}

// The text follows the locale, so it is translated only after UseUserLocale has run.
std::string TStatus::Reason() const
{
    return FCode == 0 ? std::string() : std::string(std::strerror(FCode));
}

// The result of close is dropped here; a caller that must learn of a late write error has to call
// Close first.
THandle::~THandle()
{
    THandleAccess::LetGo(*this);
    if (IsOpen())
        close(Fd(*this));
}

// Both descriptors are marked closed in the source, so that just one of the two destructors closes
// them.
THandle::THandle(THandle&& other) noexcept
    : FNative(other.FNative), FPath(std::move(other.FPath)), FHeld(other.FHeld)
{
    other.FNative = Closed;
    other.FHeld = Closed;
}

// What the target held is released first. Without the self check, assigning a handle to itself
// would close the very descriptor it should keep.
THandle& THandle::operator=(THandle&& other) noexcept
{
    if (this != &other) {
        THandleAccess::LetGo(*this);
        if (IsOpen())
            close(Fd(*this));
        FNative = other.FNative;
        FHeld = other.FHeld;
        other.FNative = Closed;
        other.FHeld = Closed;
    }
    return *this;
}

TStatus THandle::Close()
{
    THandleAccess::LetGo(*this);
    const int fd = Fd(*this);
    // Forgotten before the close, so that the destructor does not close the number again even when
    // close reports an error.
    FNative = Closed;
    // After EINTR the descriptor is gone on Linux; retrying could close another.
    return Result(close(fd) == 0 || errno == EINTR);
}

TStatus OpenFolder(const std::string& path, THandle& folder)
{
    folder = Made(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return Result(folder.IsOpen());
}

// O_PATH needs no read permission on the folder, but the descriptor serves only as a base for
// lookups: flock on it fails with EBADF, which LockFolder relies on.
TStatus OpenFolderForLookup(const std::string& path, THandle& folder)
{
#ifdef O_PATH
    folder = Made(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return Result(folder.IsOpen());
#else
    return OpenFolder(path, folder);
#endif
}

// The search starts at index 1 to step over a leading root slash: "/a/b" first makes "/a" (end is
// 2), then "/a/b" (end is npos). An empty path creates nothing and succeeds.
TStatus CreateFolders(const std::string& path)
{
    // Each prefix that ends before a separator, then the whole path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        struct stat info {};
        // A prefix that already exists is fine if it is a folder or a link to one, since stat
        // follows links. When stat succeeds on something else, errno is still EEXIST and is
        // reported as ENOTDIR.
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 &&
            (errno != EEXIST || stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
            return TStatus(errno == EEXIST ? ENOTDIR : errno);
        if (end == std::string::npos)
            return TStatus();
    }
}

namespace {

// 0, or why the lock was not taken.
int LockNow(int fd)
{
    // LOCK_NB makes a lock held elsewhere fail with EWOULDBLOCK instead of waiting; only an
    // interrupted call is repeated.
    int result = 0;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Compares device and inode of the open file with those of the name. If either cannot be read, the
// file counts as no longer named.
bool StillNamedAs(int fd, int folderFd, const char* name)
{
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens, locks, then checks the name, in that order. If run A unlinks and closes its lock file
// after run B opened it, B's lock succeeds on a file without a name; the check fails and B starts
// over with a new one. On success the descriptor passes to the folder handle, and LetGo closes it.
TStatus LockThroughFile(const THandle& folder)
{
    for (;;) {
        const int file = openat(Fd(folder), LockFileName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0)
            return LastError();
        if (const int failed = LockNow(file); failed != 0) {
            close(file);
            return TStatus(failed);
        }
        if (StillNamedAs(file, Fd(folder), LockFileName)) {
            THandleAccess::Hold(folder, file);
            return TStatus();
        }
        close(file);
    }
}

} // namespace

TStatus LockFolder(const THandle& folder)
{
    // A folder opened for lookup alone takes no lock of its own.
    if (const int failed = LockNow(Fd(folder)); failed != 0)
        return failed == EBADF ? LockThroughFile(folder) : TStatus(failed);
    // The folder's own lock is held by now, but a run that could not list the folder may hold the
    // lock file instead.
    const int file = openat(Fd(folder), LockFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return TStatus();
    const int failed = LockNow(file);
    // One that nobody holds was left by a run that was killed.
    if (failed == 0)
        unlinkat(Fd(folder), LockFileName, 0);
    // Closing also releases the lock just taken on the file; the lock on the folder stays with its
    // handle.
    close(file);
    if (failed != EWOULDBLOCK)
        return TStatus();
    // Another run holds the lock file, so the folder's lock is given back and the caller gets
    // EWOULDBLOCK, which Busy recognises.
    flock(Fd(folder), LOCK_UN);
    return TStatus(failed);
}

TStatus StatAt(const THandle& folder, const std::string& name, bool followLinks, TEntry& entry)
{
    return StatRelative(Fd(folder), name.c_str(), followLinks, entry);
}

// AT_FDCWD makes a relative path start from the current folder; an absolute one ignores it.
TStatus Stat(const std::string& path, bool followLinks, TEntry& entry)
{
    return StatRelative(AT_FDCWD, path.c_str(), followLinks, entry);
}

// Read permission gives the names, and search permission is needed to reach the entries behind
// them.
TStatus MayList(const std::string& folder)
{
    return Result(access(folder.c_str(), R_OK | X_OK) == 0);
}

// Opens for reading and writing without O_CREAT or O_TRUNC, so nothing is created or emptied. The
// handle closes again on return.
TStatus TryUpdateAt(const THandle& folder, const std::string& name)
{
    // O_NONBLOCK: a pipe under the name must not hang the question.
    const THandle file = Made(openat(Fd(folder), name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return Result(file.IsOpen());
}

// With no flags, unlinkat refuses folders; those go through RemoveFolderAt. A link is removed
// itself, not its target.
TStatus RemoveAt(const THandle& folder, const std::string& name)
{
    return Result(unlinkat(Fd(folder), name.c_str(), 0) == 0);
}

bool RemovalFreesTheName()
{
    return true;
}

TStatus FreeAt(const THandle& folder, const std::string& name)
{
    return TStatus(WhyTaken(Fd(folder), name.c_str()));
}

// An existing file under the new name is replaced in one step; MoveToFreeAt is the variant that
// refuses a taken name.
TStatus RenameAt(const THandle& folder, const std::string& from, const std::string& to)
{
    return Result(renameat(Fd(folder), from.c_str(), Fd(folder), to.c_str()) == 0);
}

// Three ways are tried from strongest to weakest: a rename that refuses a taken name, a hard link
// followed by an unlink, and a lookup followed by a plain rename.
TStatus MoveToFreeAt(const THandle& fromFolder, const std::string& from, const THandle& toFolder,
                     const std::string& to)
{
    if (renameat2(Fd(fromFolder), from.c_str(), Fd(toFolder), to.c_str(), RENAME_NOREPLACE) == 0)
        return TStatus();
    // EINVAL and ENOSYS mean the flag or the call is not supported. Anything else, such as EEXIST,
    // is a real answer and must not reach the weaker ways.
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    // A file system without the flag: a second name that fails when taken,
    // then the first one dropped.
    if (linkat(Fd(fromFolder), from.c_str(), Fd(toFolder), to.c_str(), 0) == 0)
        return Result(unlinkat(Fd(fromFolder), from.c_str(), 0) == 0);
    // These codes say that a link cannot be made here, EMLINK that the file already has as many as
    // allowed. EEXIST is not among them, so a taken name ends the move.
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP && errno != EMLINK)
        return LastError();
    // Nor links (FAT, exFAT, sshfs, 9p): the name is looked up, then the
    // entry renamed. Two steps, so a name taken between them is replaced;
    // the callers move only into folders of their own.
    struct stat info {};
    if (fstatat(Fd(toFolder), to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return TStatus(EEXIST);
    // ENOENT is the wanted outcome; any other error leaves it unknown whether the name is free.
    if (errno != ENOENT)
        return LastError();
    return Result(renameat(Fd(fromFolder), from.c_str(), Fd(toFolder), to.c_str()) == 0);
}

TStatus CreateFolderAt(const THandle& folder, const std::string& name)
{
    // Only the owner gets access to the new folder, unlike CreateFolders, which leaves the mode to
    // the umask.
    if (mkdirat(Fd(folder), name.c_str(), 0700) == 0)
        return TStatus();
    // A full FAT through fusefat says "Operation not permitted": the lack
    // of room is the cause to name.
    struct statvfs room {};
    // EPERM with 0 blocks available becomes ENOSPC; with blocks left it stays EPERM.
    if (errno == EPERM && fstatvfs(Fd(folder), &room) == 0 && room.f_bavail == 0)
        return TStatus(ENOSPC);
    return LastError();
}

// O_NOFOLLOW refuses a link as the last part of the name, whereas OpenFolder would follow it.
TStatus OpenFolderAt(const THandle& folder, const std::string& name, THandle& opened)
{
    opened = Made(openat(Fd(folder), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return Result(opened.IsOpen());
}

TStatus RemoveFolderAt(const THandle& folder, const std::string& name)
{
    return Result(unlinkat(Fd(folder), name.c_str(), AT_REMOVEDIR) == 0);
}

// The null times set both access and modification time to the present.
TStatus TouchNow(const std::string& path)
{
    return Result(utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0);
}

TStatus TouchAt(const THandle& folder, const std::string& name)
{
    return Result(utimensat(Fd(folder), name.c_str(), nullptr, 0) == 0);
}

// readlinkat neither ends the text with a zero nor reports a cut, so a full buffer may hold only
// part of the target. A target of 256 bytes fills the first buffer, which doubles to 512 and is
// read again; 256 is then below 512 and the text is whole.
TStatus ReadLinkAt(const THandle& folder, const std::string& name, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlinkat(Fd(folder), name.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return LastError();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            return TStatus();
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Without O_NONBLOCK, opening a pipe waits for its reader, and a signal may interrupt that wait,
// hence the loop. Nothing is created or truncated, so a regular file under the name keeps its
// content and gives EEXIST.
TStatus OpenStreamAt(const THandle& folder, const std::string& name, THandle& file)
{
    do
        file = Made(openat(Fd(folder), name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    while (!file.IsOpen() && errno == EINTR);
    if (!file.IsOpen())
        return LastError();
    struct stat info {};
    if (fstat(Fd(file), &info) != 0)
        return LastError();
    return TStatus(IsStream(KindOfMode(info.st_mode)) ? 0 : EEXIST);
}

TStatus OpenStandardOutput(THandle& file)
{
    // A duplicate is handed out, so closing the handle leaves the process's standard output open.
    file = Made(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    return Result(file.IsOpen());
}

TStatus OpenStandardInput(THandle& file)
{
    file = Made(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
    return Result(file.IsOpen());
}

TStatus OpenForReading(const std::string& path, THandle& file)
{
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal of the
    // process.
    file = Made(open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    return Result(file.IsOpen());
}

TStatus TooManyLinks()
{
    return TStatus(ELOOP);
}

std::string ProcessTag()
{
    return std::to_string(getpid());
}

// By default the signal ends the process; when it is ignored, the write fails with EFBIG and can
// be reported.
void WritesPastLimitFail()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

// As with the size limit, ignoring the signal turns a sudden end into a failed write, here with
// EPIPE.
void WritesIntoClosedPipesFail()
{
    std::signal(SIGPIPE, SIG_IGN);
}

// Limits glibc to one arena, so threads do not each reserve address space of their own. Does
// nothing where the option is not defined.
void ShareOneMemoryPool()
{
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
}

// The buffer must also hold the closing zero: a path of 255 bytes fits the first 256, one of 256
// needs the doubled size.
TStatus CurrentFolder(std::string& path)
{
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return LastError();
        buffer.resize(buffer.size() * 2);
    }
    path = buffer.data();
    return TStatus();
}

TStatus AbsolutePath(const std::string& path, std::string& absolute)
{
    if (IsAbsolutePath(path)) {
        absolute = path;
        return TStatus();
    }
    std::string current;
    // The current folder is asked for only when the path is relative, so an absolute path works
    // even if that folder is gone.
    if (const TStatus told = CurrentFolder(current); !told.Ok())
        return told;
    absolute = JoinPath(current, path);
    return TStatus();
}

// localtime_r fills the caller's structure instead of a shared one, and gives null when the year
// does not fit.
bool LocalTime(const TTime& time, std::tm& local)
{
    const std::time_t seconds = static_cast<std::time_t>(time.Seconds);
    return localtime_r(&seconds, &local) != nullptr;
}

TStatus OpenForReadingAt(const THandle& folder, const std::string& name, THandle& file, TEntry& entry)
{
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the run.
    file = Made(openat(Fd(folder), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return LastError();
    struct stat info {};
    // The open descriptor is asked, not the name, so the entry describes the very file that will
    // be read even if the name is replaced meanwhile.
    if (fstat(Fd(file), &info) != 0)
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
    // O_EXCL makes the test and the creation one step, and it refuses links as well. The umask
    // narrows the mode 0666.
    file = Made(openat(Fd(folder), name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.IsOpen())
        return TStatus();
    if (errno != EEXIST)
        return LastError();
    const int taken = WhyTaken(Fd(folder), name.c_str());
    // The entry may vanish between the failed open and the lookup; WhyTaken then gives 0, which
    // would read as success, so EEXIST is kept.
    return TStatus(taken != 0 ? taken : EEXIST);
}

// Counts the processors this thread may run on, not all that exist: bound to 2 of 16, it gives 2.
// If the mask cannot be read, the library's count is used, and since that may be 0, the result is
// held to at least 1.
unsigned CoresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// Looks at the soft limit, the one enforced. A failed query counts as no limit.
bool AddressSpaceLimited()
{
    struct rlimit limit {};
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

void WillReadWhole(const THandle& file)
{
    // A length of 0 means up to the end of the file. This is only a hint, so its result is
    // ignored.
    posix_fadvise(Fd(file), 0, 0, POSIX_FADV_SEQUENTIAL);
}

// Goes on until all is written: if 600 of 1000 bytes are taken, data moves on by 600 and 400
// remain. A length of 0 succeeds without a call.
TStatus Write(const THandle& file, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(Fd(file), data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        // Without this, a write that takes nothing would repeat forever.
        if (written == 0)
            return TStatus(EIO);
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return TStatus();
}

// Makes a single attempt and, unlike Write, returns EINTR to the caller, who can then react to the
// signal. The count may be less than length and is set only on success.
TStatus WriteSome(const THandle& file, const char* data, std::size_t length, std::size_t& written)
{
    const ssize_t result = write(Fd(file), data, length);
    if (result < 0)
        return LastError();
    if (result == 0 && length > 0)
        return TStatus(EIO);
    written = static_cast<std::size_t>(result);
    return TStatus();
}

TStatus Read(const THandle& file, char* data, std::size_t length, std::size_t& got)
{
    for (;;) {
        const ssize_t result = read(Fd(file), data, length);
        if (result >= 0) {
            // 0 for a nonzero length means the end of the file; fewer bytes than asked for is no
            // error.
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
        // Null offsets make the call use and advance both files' own positions, so repeated calls
        // continue where the last one stopped. It may copy less than asked, and 0 means the source
        // is at its end.
        const ssize_t result = copy_file_range(Fd(from), nullptr, Fd(to), nullptr, length, 0);
        if (result >= 0) {
            copied = static_cast<std::size_t>(result);
            return TStatus();
        }
        if (errno != EINTR)
            return LastError();
    }
}

TStatus StatOpen(const THandle& file, TEntry& entry)
{
    struct stat info {};
    if (fstat(Fd(file), &info) != 0)
        return LastError();
    entry = EntryOf(info);
    return TStatus();
}

// An open file whose link count is 0 has lost its last name, which is answered with ENOENT. If
// fstat fails, the file counts as still named.
TStatus StillNamed(const THandle& file)
{
    struct stat info {};
    return TStatus(fstat(Fd(file), &info) == 0 && info.st_nlink == 0 ? ENOENT : 0);
}

TListing::TListing() : FState(std::make_unique<TListingState>()) {}

TListing::~TListing()
{
    if (FState->Dir != nullptr)
        closedir(FState->Dir);
}

TStatus TListing::Open(const std::string& path)
{
    FState->Dir = opendir(path.c_str());
    return Result(FState->Dir != nullptr);
}

TStatus TListing::Open(const THandle& folder)
{
    // Opening "." gives a separate descriptor with its own read position. The folder's handle is
    // neither consumed nor moved, and one opened only for lookup can be listed if permissions
    // allow.
    const int fd = openat(Fd(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    // From here the stream owns the descriptor, and closedir closes it; only a failure leaves it
    // to be closed by hand.
    FState->Dir = fdopendir(fd);
    if (FState->Dir == nullptr) {
        // Taken before the close, which could change errno.
        const TStatus failed = LastError();
        close(fd);
        return failed;
    }
    return TStatus();
}

bool TListing::Next(const char*& name, TKind& kind)
{
    const dirent* entry = readdir(FState->Dir);
    if (entry == nullptr)
        return false;
    // Points into the stream's own memory, so the name must be copied if it is needed after the
    // next call or after the listing is gone. The entries "." and ".." are passed on as well.
    name = entry->d_name;
    kind = KindOfDirent(entry->d_type);
    return true;
}

// Follows links, so for an entry that Next called a link this describes the target.
TStatus TListing::Stat(const char* name, TEntry& entry) const
{
    return StatRelative(dirfd(FState->Dir), name, true, entry);
}

bool TListing::LooksUpEveryName() const
{
    return true;
}

TStatus TListing::OpenAgain(THandle& folder) const
{
    // A descriptor of its own, so the folder handle stays usable after the listing is destroyed.
    const int fd = openat(dirfd(FState->Dir), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    folder = Made(fd);
    return TStatus();
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

// Without this, a file opened later could get number 1 or 2 and receive the program's output. If
// only 1 is closed, 0 is in use and the open gets exactly 1.
void PrepareStandardStreams()
{
    // In ascending order, so that each open takes the lowest free number:
    // the one found closed.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

std::string LocalTextAsUtf8(const std::string& text)
{
    return text;
}

void UseUserLocale()
{
    // The empty name takes the locale from the user's environment; until then the program runs in
    // the "C" locale.
    std::setlocale(LC_ALL, "");
}

// The console and the signals.

namespace {

constexpr int StoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// 0 stands for no signal yet, as real signal numbers start at 1. This type can be written in a
// handler without being seen half done.
volatile std::sig_atomic_t GFirstInterrupt = 0;
volatile std::sig_atomic_t GInterruptCount = 0;

// Keeps the first signal and counts up to 2: SIGINT, SIGINT, SIGTERM leave SIGINT and 2. The cap
// keeps the counter from overflowing.
extern "C" void CountInterrupt(int signal)
{
    if (GFirstInterrupt == 0)
        GFirstInterrupt = signal;
    if (GInterruptCount < 2)
        GInterruptCount = GInterruptCount + 1;
}

sigset_t StoppingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : StoppingSignals)
        sigaddset(&set, signal);
    return set;
}

void Handle(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    // One handler runs at a time, so the count cannot be torn.
    action.sa_mask = StoppingSet();
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

volatile std::sig_atomic_t GResized = 0;

extern "C" void NoteResize(int /*signal*/)
{
    GResized = 1;
}

// Standard input has something to read; false when an interrupt came first.
bool WaitForInput()
{
    // The signals are held back between the look at the count and the wait,
    // and let through only inside ppoll, so that none can slip in unnoticed.
    const sigset_t stopping = StoppingSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    bool ready = false;
    // Another signal (the terminal resized) only wakes the wait.
    while (GInterruptCount == 0) {
        pollfd watch{STDIN_FILENO, POLLIN, 0};
        // ppoll swaps in the old mask and waits as one step. A held-back signal then ends it with
        // EINTR, and the loop condition sees the new count.
        const int result = ppoll(&watch, 1, nullptr, &previous);
        // A closed input also counts as ready; the read that follows then gets 0 bytes.
        ready = result > 0;
        if (result >= 0 || errno != EINTR)
            break;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return ready;
}

} // namespace

bool IsConsole(TStream stream)
{
    const int fd = stream == TStream::Input    ? STDIN_FILENO
                   : stream == TStream::Output ? STDOUT_FILENO
                                               : STDERR_FILENO;
    return isatty(fd) != 0;
}

void CountInterrupts()
{
    // No SA_RESTART: a blocked write or wait returns at once.
    for (const int signal : StoppingSignals)
        Handle(signal, CountInterrupt, 0);
}

int InterruptCount()
{
    return GInterruptCount;
}

int FirstInterrupt()
{
    return GFirstInterrupt;
}

// False after an interrupt, at the end of input or on a read error. The read runs only once input
// is ready, so it does not block past an interrupt.
bool ReadInputUnlessInterrupted(char& c)
{
    return WaitForInput() && read(STDIN_FILENO, &c, 1) == 1;
}

void WatchTerminalSize()
{
    // A resize must not cut a write short.
    Handle(SIGWINCH, NoteResize, SA_RESTART);
}

bool TerminalResized()
{
    if (GResized == 0)
        return false;
    // Cleared before the caller acts, so a resize during the redraw is reported by the next call.
    GResized = 0;
    return true;
}

// The handler only writes the signal's number into a pipe, which the
// thread reads; a 0 tells the thread to end.
struct TSignalThread::TState {
    // The thread holds a reference to this function, so it must stay in place until the thread is
    // joined.
    std::function<void(int)> Heard;
    int Pipe[2] = {-1, -1};
    std::thread Reader;
};

namespace {

// A handler receives nothing but the signal number, so the pipe's write end has to be global; one
// TSignalThread can be served at a time.
std::atomic<int> GSignalPipe = -1;

extern "C" void WriteSignal(int signal)
{
    // The interrupted code may be about to read errno, which the write could change.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(GSignalPipe, &number, 1);
    errno = saved;
}

// Ends on the 0 from the destructor, on a closed pipe or on an error. The callback runs on an
// ordinary thread, so it may lock and allocate, which a handler may not.
void ReadSignals(int pipe, const std::function<void(int)>& heard)
{
    for (unsigned char number = 0;;) {
        const ssize_t got = read(pipe, &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || number == 0)
            return;
        heard(number);
    }
}

} // namespace

// The order matters: the pipe exists before the thread reads it, and the handlers come last, so
// none can run before there is a pipe to write to. A failed pipe throws before anything is
// installed.
TSignalThread::TSignalThread(std::function<void(int signal)> heard) : FState(std::make_unique<TState>())
{
    FState->Heard = std::move(heard);
    if (pipe2(FState->Pipe, O_CLOEXEC) != 0)
        throw TGlimpakError("Cannot watch for signals", std::strerror(errno));
    GSignalPipe = FState->Pipe[1];
    FState->Reader = std::thread(ReadSignals, FState->Pipe[0], std::cref(FState->Heard));
    for (const int signal : StoppingSignals)
        Handle(signal, WriteSignal, SA_RESTART);
}

TSignalThread::~TSignalThread()
{
    // The default actions return first, so no new signal reaches the pipe. Then the 0 wakes the
    // thread, and the pipe is closed only after the join, since the thread reads it until then.
    for (const int signal : StoppingSignals)
        Handle(signal, SIG_DFL, 0);
    WriteSignal(0);
    FState->Reader.join();
    GSignalPipe = -1;
    close(FState->Pipe[0]);
    close(FState->Pipe[1]);
}

// 0 means that no width is known, for example because standard error goes to a file.
int StandardErrorColumns()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace Disk

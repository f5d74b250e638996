// A file system that passes everything through to a folder beneath it but
// has no hard links and no renameat2 flags, as sshfs, 9p, CIFS and VirtualBox
// shared folders behave; none of those can be mounted in a test, so this
// stands in for them. With --no-rename-over it also refuses a rename onto a
// name that is taken, as an SFTP server without the posix-rename extension
// does.
//
//   bare_fs [--no-rename-over] BACKING MOUNTPOINT [FUSE OPTIONS...]

#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The descriptor of the backing folder, opened once in main and used by each call that works on a
// name. It still points at the right folder after fuse_main goes to the background and makes "/"
// the current folder, where a relative BACKING would no longer be found.
static int Backing = -1;
static int NoRenameOver = 0;

// The backing name of a path: "/a/b" is "a/b", "/" is ".".
static const char* Below(const char* path)
{
    // FUSE paths begin with a slash. It has to go, because the *at calls ignore Backing for an
    // absolute path and would reach the real root instead.
    return path[1] == '\0' ? "." : path + 1;
}

static int Result(int ok)
{
    // FUSE takes errors as negative errno values. The system call runs while the argument is
    // evaluated, so errno is still the one it set.
    return ok ? 0 : -errno;
}

static int GetAttr(const char* path, struct stat* info, struct fuse_file_info* file)
{
    // With an open file the answer comes from the descriptor that Create or Open stored, whatever
    // its name is by now.
    if (file != NULL)
        return Result(fstat((int)file->fh, info) == 0);
    // A symbolic link is described itself, not its target, as FUSE expects of getattr.
    return Result(fstatat(Backing, Below(path), info, AT_SYMLINK_NOFOLLOW) == 0);
}

static int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* file, enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)file;
    (void)flags;
    // No opendir handler is set, so there is no stored handle to list from: each call opens the
    // folder anew and lists it from the start.
    const int fd = openat(Backing, Below(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    // On success the stream owns fd and closedir closes both; only on failure is fd still to be
    // closed here.
    DIR* folder = fdopendir(fd);
    if (folder == NULL) {
        close(fd);
        return -errno;
    }
    // An offset of 0 for every entry tells FUSE that the whole listing comes in one call, which is
    // why the offset passed in can be ignored.
    for (struct dirent* entry; (entry = readdir(folder)) != NULL;)
        fill(buffer, entry->d_name, NULL, 0, 0);
    closedir(folder);
    return 0;
}

static int MakeFolder(const char* path, mode_t mode)
{
    return Result(mkdirat(Backing, Below(path), mode) == 0);
}

static int RemoveFolder(const char* path)
{
    return Result(unlinkat(Backing, Below(path), AT_REMOVEDIR) == 0);
}

static int Unlink(const char* path)
{
    return Result(unlinkat(Backing, Below(path), 0) == 0);
}

static int Rename(const char* from, const char* to, unsigned int flags)
{
    struct stat info;
    // RENAME_NOREPLACE and RENAME_EXCHANGE end here, with the error that renameat2 gives where a
    // file system does not support them.
    if (flags != 0)
        return -EINVAL;
    // Not following links makes a dangling link count as a taken name too.
    if (NoRenameOver && fstatat(Backing, Below(to), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return -EPERM;
    return Result(renameat(Backing, Below(from), Backing, Below(to)) == 0);
}

static int Create(const char* path, mode_t mode, struct fuse_file_info* file)
{
    // The flags are those of the caller's own open, O_CREAT among them, so the mode is needed here
    // but not in Open.
    const int fd = openat(Backing, Below(path), file->flags, mode);
    if (fd < 0)
        return -errno;
    // The handle lives in fh until Release closes it; Read, Write and the other calls on an open
    // file cast it back.
    file->fh = (uint64_t)fd;
    return 0;
}

static int Open(const char* path, struct fuse_file_info* file)
{
    const int fd = openat(Backing, Below(path), file->flags);
    if (fd < 0)
        return -errno;
    file->fh = (uint64_t)fd;
    return 0;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)path;
    // pread leaves the file position alone, so requests that FUSE serves on several threads at
    // once cannot disturb each other. At the end of the file it gives 0.
    const ssize_t got = pread((int)file->fh, buffer, size, offset);
    return got < 0 ? -errno : (int)got;
}

static int Write(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)path;
    const ssize_t done = pwrite((int)file->fh, buffer, size, offset);
    return done < 0 ? -errno : (int)done;
}

static int Release(const char* path, struct fuse_file_info* file)
{
    (void)path;
    close((int)file->fh);
    return 0;
}

static int Truncate(const char* path, off_t size, struct fuse_file_info* file)
{
    if (file != NULL)
        return Result(ftruncate((int)file->fh, size) == 0);
    const int fd = openat(Backing, Below(path), O_WRONLY);
    if (fd < 0)
        return -errno;
    // The result is taken before close, which could change errno.
    const int result = Result(ftruncate(fd, size) == 0);
    close(fd);
    return result;
}

static int Times(const char* path, const struct timespec times[2], struct fuse_file_info* file)
{
    if (file != NULL)
        return Result(futimens((int)file->fh, times) == 0);
    return Result(utimensat(Backing, Below(path), times, AT_SYMLINK_NOFOLLOW) == 0);
}

static int Mode(const char* path, mode_t mode, struct fuse_file_info* file)
{
    if (file != NULL)
        return Result(fchmod((int)file->fh, mode) == 0);
    return Result(fchmodat(Backing, Below(path), mode, 0) == 0);
}

static int Access(const char* path, int mask)
{
    // The check is made for the user this process runs as, not for the one whose request it is.
    return Result(faccessat(Backing, Below(path), mask, 0) == 0);
}

// There is no link entry, so hard links cannot be made; symlink and readlink are absent as well.
static const struct fuse_operations Operations = {
    .getattr = GetAttr,
    .mkdir = MakeFolder,
    .unlink = Unlink,
    .rmdir = RemoveFolder,
    .rename = Rename,
    .chmod = Mode,
    .truncate = Truncate,
    .open = Open,
    .read = Read,
    .write = Write,
    .release = Release,
    .readdir = ReadDir,
    .access = Access,
    .create = Create,
    .utimens = Times,
};

int main(int argc, char** argv)
{
    int first = 1;
    // The option counts only as the very first argument. From here on, first is the index of
    // BACKING: 1 without the option, 2 with it.
    if (argc > 1 && strcmp(argv[1], "--no-rename-over") == 0) {
        NoRenameOver = 1;
        ++first;
    }
    if (argc - first < 2) {
        fprintf(stderr, "usage: bare_fs [--no-rename-over] BACKING MOUNTPOINT [FUSE OPTIONS...]\n");
        return 2;
    }
    Backing = open(argv[first], O_RDONLY | O_DIRECTORY);
    if (Backing < 0) {
        perror(argv[first]);
        return 1;
    }
    // FUSE sees its own name, then the mount point and the options.
    argv[first] = argv[0];
    // For "bare_fs --no-rename-over B M" first is 2: argv[2] now holds the program name, and FUSE
    // gets the two arguments "bare_fs M".
    return fuse_main(argc - first, argv + first, &Operations, NULL);
}

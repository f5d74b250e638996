#pragma once

// The file-system calls the engine makes, all in one place: the run and the
// scan are written against these declarations, and each platform gives them
// one implementation file (DiskPosix.cpp here). Names are looked up relative
// to a folder opened once, so that a folder renamed or replaced meanwhile
// cannot send one run's files to two places.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace Disk {

// The outcome of one call: success, or the system's error with its words.
class TStatus {
public:
    TStatus() = default;
    explicit TStatus(int code) : FCode(code) {}
    bool Ok() const { return FCode == 0; }
    bool NotFound() const;
    // A lock that someone else holds.
    bool Busy() const;
    bool Denied() const;
    // "No space left on device"; empty on success.
    std::string Reason() const;

private:
    int FCode = 0;
};

// Which file a name leads to: two names of one file (a link, a hard link)
// have the same identity.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    friend auto operator<=>(const TFileId&, const TFileId&) = default;
};

enum class TKind { Unknown, File, Folder, Link, Other };

// What the engine needs to know of an entry.
struct TEntry {
    TKind Kind = TKind::Unknown;
    std::int64_t Size = 0;
    std::timespec Accessed{};
    TFileId Id;
};

// One open file or folder, closed with its owner.
class THandle {
public:
    THandle() = default;
    explicit THandle(int fd) : FFd(fd) {}
    ~THandle();
    THandle(THandle&& other) noexcept;
    THandle& operator=(THandle&& other) noexcept;
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    // Closes now: some file systems report a failed write only here.
    TStatus Close();

private:
    int FFd = -1;
};

// A folder to look names up in, to list and to lock.
TStatus OpenFolder(const std::string& path, THandle& folder);
// A folder to look names up in; needs only the right to pass through it.
TStatus OpenFolderForLookup(const std::string& path, THandle& folder);
// Creates the folder and the parents it lacks, as "mkdir -p" does; succeeds
// when the folder is there already. A name on the way that is no folder
// fails with the system's reason.
TStatus CreateFolders(const std::string& path);
// Exclusive and non-blocking; held until the handle is closed. Busy() when
// another process holds it.
TStatus LockFolder(const THandle& folder);

// Kind, size, access time and identity of a name in the folder.
TStatus StatAt(const THandle& folder, const std::string& name, bool followLinks, TEntry& entry);
// Whether the name opens for reading and writing (links followed): the test
// of an existing output before the run asks to replace it.
TStatus TryUpdateAt(const THandle& folder, const std::string& name);
TStatus RemoveAt(const THandle& folder, const std::string& name);
// Succeeds when nothing has the name; otherwise says what stands in the way.
TStatus FreeAt(const THandle& folder, const std::string& name);
// Replaces "to" by "from" in one step.
TStatus RenameAt(const THandle& folder, const std::string& from, const std::string& to);

// Opens a name for reading (links followed, never blocking on a pipe) and
// tells what it opened.
TStatus OpenForReadingAt(const THandle& folder, const std::string& name, THandle& file, TEntry& entry);
// Why an entry of this kind cannot be packed as a file, in the system's words
// where it has some.
std::string WhyNotAFile(TKind kind);
// Creates a new regular file for writing. Fails when anything at all has the
// name: nothing is ever written through a link or into a pipe or device.
TStatus CreateAt(const THandle& folder, const std::string& name, THandle& file);
// Tells the system the file will be read from start to end, so that it
// reads ahead further.
void WillReadWhole(const THandle& file);
// Writes all of it.
TStatus Write(const THandle& file, const char* data, std::size_t length);
// One read of up to length bytes; got is 0 at the end of the file.
TStatus Read(const THandle& file, char* data, std::size_t length, std::size_t& got);
// Copies up to length bytes from one file's position to the other's inside
// the kernel. Fails, copying nothing, where the kernel cannot do it for
// these two files (another file system, a kernel without it); then the
// caller copies through memory.
TStatus CopyInKernel(const THandle& from, const THandle& to, std::size_t length, std::size_t& copied);
// Fails when the file has lost its last name (its folder was removed
// meanwhile).
TStatus StillNamed(const THandle& file);

// The entries of a folder, one by one, with the kind the listing itself
// tells (Unknown where the file system does not say).
class TListing {
public:
    TListing() = default;
    ~TListing();
    TListing(const TListing&) = delete;
    TListing& operator=(const TListing&) = delete;

    TStatus Open(const std::string& path);
    // Lists a folder that is open already.
    TStatus Open(const THandle& folder);
    // False at the end. "." and ".." are included.
    bool Next(const char*& name, TKind& kind);
    // Looks a listed name up, links followed.
    TStatus Stat(const char* name, TEntry& entry) const;

private:
    void* FDir = nullptr;
};

// The width of the terminal on standard error in columns; 0 when standard
// error is no terminal or the terminal does not tell.
int StandardErrorColumns();

} // namespace Disk

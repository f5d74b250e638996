#pragma once

// The platform unit: every call the programs make to the file system, the
// console and the process's signals, all in one place. The engine, the
// command line and the window are written against these declarations, and
// each platform gives them one implementation file (DiskPosix.cpp,
// DiskWin32.cpp), which CMake picks. Handles, listings and errors are opaque
// here, so that no system's types reach the callers.
//
// Names are looked up relative to a folder opened once, so that a folder
// renamed or replaced meanwhile cannot send one run's files to two places.
// All names and paths are UTF-8.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Disk {

// The outcome of one call: success, or the system's error with its words.
class TStatus {
public:
    TStatus() = default;
    // The system's own error code (errno, GetLastError); 0 is success.
    explicit TStatus(int code) : FCode(code) {}
    bool Ok() const { return FCode == 0; }
    bool NotFound() const;
    // A lock that someone else holds.
    bool Busy() const;
    bool Denied() const;
    // A path or a name longer than the system takes.
    bool TooLong() const;
    // Something has the name already.
    bool Taken() const;
    // A signal came while the call waited.
    bool Interrupted() const;
    // Another program holds the file open and shares it too little for the
    // call (Windows); never on POSIX systems, which have no such holds.
    bool InUse() const;
    // "No space left on device"; empty on success.
    std::string Reason() const;

private:
    int FCode = 0;
};

// Which file a name leads to: two names of one file (a link, a hard link)
// have the same identity. Device is the volume (its serial number on
// Windows), Inode the file's number on it (the file index).
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    friend auto operator<=>(const TFileId&, const TFileId&) = default;
};

enum class TKind { Unknown, File, Folder, Link, Pipe, Socket, CharDevice, BlockDevice, Other };

// Anything that is neither a file, a folder nor a link: something a reader
// could block on.
inline bool IsSpecial(TKind kind)
{
    return kind == TKind::Pipe || kind == TKind::Socket || kind == TKind::CharDevice ||
           kind == TKind::BlockDevice || kind == TKind::Other;
}

// A pipe or a character device (a terminal, /dev/null): it takes what is
// written into it as it comes.
inline bool IsStream(TKind kind)
{
    return kind == TKind::Pipe || kind == TKind::CharDevice;
}

// A moment as seconds and nanoseconds since 1970-01-01 00:00 UTC.
struct TTime {
    std::int64_t Seconds = 0;
    std::int32_t Nanoseconds = 0;
};

// The moment in the user's time zone, broken down; false where the system
// cannot tell it.
bool LocalTime(const TTime& time, std::tm& local);

// What the engine needs to know of an entry.
struct TEntry {
    TKind Kind = TKind::Unknown;
    std::int64_t Size = 0;
    TTime Accessed{};
    // Modification and status change: a file rewritten in place at the same
    // size still shows in these.
    TTime Modified{};
    TTime Changed{};
    TFileId Id;
};

// Whether the file has changed since the entry was taken of it: its size,
// modification or status change time differs.
inline bool Differs(const TEntry& before, const TEntry& after)
{
    const auto same = [](const TTime& a, const TTime& b) {
        return a.Seconds == b.Seconds && a.Nanoseconds == b.Nanoseconds;
    };
    return before.Size != after.Size || !same(before.Modified, after.Modified) ||
           !same(before.Changed, after.Changed);
}

// One open file or folder, closed with its owner.
class THandle {
public:
    THandle() = default;
    ~THandle();
    THandle(THandle&& other) noexcept;
    THandle& operator=(THandle&& other) noexcept;
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    bool IsOpen() const { return FNative != Closed; }
    // Closes now: some file systems report a failed write only here.
    TStatus Close();

private:
    friend struct THandleAccess; // the implementation's way in
    static constexpr std::intptr_t Closed = -1;
    std::intptr_t FNative = Closed;
    // Where the system looks names up by path rather than by folder handle,
    // the folder's path; the open handle keeps that folder from being moved.
    std::string FPath;
    // Where a folder cannot be locked itself, the object that holds its lock.
    mutable std::intptr_t FHeld = Closed;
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
// another process holds it. A folder opened for lookup alone (one that may be
// written but not listed) is locked through a file in it, ".glimpak-lock",
// made for the purpose and removed as the lock is let go.
TStatus LockFolder(const THandle& folder);

// Kind, size, access time and identity of a name in the folder.
TStatus StatAt(const THandle& folder, const std::string& name, bool followLinks, TEntry& entry);
// The same for a path, relative ones from the current folder.
TStatus Stat(const std::string& path, bool followLinks, TEntry& entry);
// Whether the folder may be listed and its entries reached.
TStatus MayList(const std::string& folder);
// Whether the name opens for reading and writing (links followed): the test
// of an existing output before the run asks to replace it.
TStatus TryUpdateAt(const THandle& folder, const std::string& name);
TStatus RemoveAt(const THandle& folder, const std::string& name);
// Whether removing a file frees its name at once. Not on Windows: a file
// another program holds open, sharing its removal, keeps its name until that
// program lets go, and a new file cannot take it meanwhile.
bool RemovalFreesTheName();
// Succeeds when nothing has the name; otherwise says what stands in the way.
TStatus FreeAt(const THandle& folder, const std::string& name);
// Replaces "to" by "from" in one step.
TStatus RenameAt(const THandle& folder, const std::string& from, const std::string& to);
// Moves the entry "from" of one folder to the name "to" in another folder of
// the same volume, a name nothing may have yet: it fails when "to" is taken,
// replacing nothing. Where the file system can neither rename without
// replacing nor link (FAT, exFAT, sshfs), the name is looked up and then the
// entry renamed, which another program could come between: "to" belongs in a
// folder of the caller's own.
TStatus MoveToFreeAt(const THandle& fromFolder, const std::string& from, const THandle& toFolder,
                     const std::string& to);
// Makes a new folder in the folder, and opens a folder of the folder (never
// through a link) to look names up in, list and remove from.
TStatus CreateFolderAt(const THandle& folder, const std::string& name);
TStatus OpenFolderAt(const THandle& folder, const std::string& name, THandle& opened);
// Removes an empty folder.
TStatus RemoveFolderAt(const THandle& folder, const std::string& name);
// Sets the file's access and modification times to now.
TStatus TouchNow(const std::string& path);
// Sets the access and modification times of a name in the folder to now
// (links followed).
TStatus TouchAt(const THandle& folder, const std::string& name);
// What a symbolic link in the folder points to, as written in the link.
TStatus ReadLinkAt(const THandle& folder, const std::string& name, std::string& target);
// Opens an existing pipe or character device for writing into it as it is;
// opening a pipe waits for its reader. Fails for anything else.
TStatus OpenStreamAt(const THandle& folder, const std::string& name, THandle& file);
// The program's standard output, as a handle of its own.
TStatus OpenStandardOutput(THandle& file);
// The failure of a name that leads through too many symbolic links.
TStatus TooManyLinks();
// A short text no other running program has: the process's number. Names
// made with it do not clash with those of another run.
std::string ProcessTag();
// From now on a write past the file size limit (ulimit -f) fails with its
// reason instead of ending the program.
void WritesPastLimitFail();
// From now on a write into a pipe whose reader has gone fails with its
// reason ("Broken pipe") instead of ending the program without a word.
void WritesIntoClosedPipesFail();
// From now on the threads take their memory from the program's one pool:
// what a worker thread lets go then serves the rest of the run, instead of
// staying in a pool of that thread's own, as glibc gives each thread.
void ShareOneMemoryPool();
// The current folder's absolute path.
TStatus CurrentFolder(std::string& path);
// The path made absolute as the system makes it: a relative one from the
// current folder; on Windows a rooted one ("\build\res") on the current
// drive, and a drive-relative one ("Z:out") from that drive's current folder.
TStatus AbsolutePath(const std::string& path, std::string& absolute);
// The processors this process may run on (at least 1): fewer than the
// machine has under taskset or a container's limit.
unsigned CoresToRunOn();
// Whether the process runs under a limit of its address space (ulimit -v),
// where every thread's stack takes megabytes of it.
bool AddressSpaceLimited();

// Opens a name for reading (links followed, never blocking on a pipe) and
// tells what it opened.
TStatus OpenForReadingAt(const THandle& folder, const std::string& name, THandle& file, TEntry& entry);
// Opens a file by its path to read it from start to end; a pipe (a shell's
// "<(...)") is waited on as it fills.
TStatus OpenForReading(const std::string& path, THandle& file);
// The program's standard input, as a handle of its own, read as bytes.
TStatus OpenStandardInput(THandle& file);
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
// One write of up to length bytes. A signal that comes while it waits (on a
// pipe nobody reads) makes it fail with Interrupted() when nothing was
// written yet. A Windows console is given the bytes, whole UTF-8 sequences,
// as UTF-16, as standard output and error give it theirs.
TStatus WriteSome(const THandle& file, const char* data, std::size_t length, std::size_t& written);
// One read of up to length bytes; got is 0 at the end of the file.
TStatus Read(const THandle& file, char* data, std::size_t length, std::size_t& got);
// Copies up to length bytes from one file's position to the other's inside
// the kernel. Fails, copying nothing, where the kernel cannot do it for
// these two files (another file system, a kernel without it); then the
// caller copies through memory.
TStatus CopyInKernel(const THandle& from, const THandle& to, std::size_t length, std::size_t& copied);
// Size, times and identity of an open file as of now.
TStatus StatOpen(const THandle& file, TEntry& entry);
// Fails when the file has lost its last name (its folder was removed
// meanwhile).
TStatus StillNamed(const THandle& file);

struct TListingState;

// The entries of a folder, one by one, with the kind the listing itself
// tells (Unknown where the file system does not say).
class TListing {
public:
    TListing();
    ~TListing();
    TListing(const TListing&) = delete;
    TListing& operator=(const TListing&) = delete;

    TStatus Open(const std::string& path);
    // Lists a folder that is open already.
    TStatus Open(const THandle& folder);
    // False at the end. "." and ".." are among the names wherever the
    // system lists them (not at a Windows drive's root). The name stays
    // valid until the next call.
    bool Next(const char*& name, TKind& kind);
    // Looks a listed name up, links followed. For the name Next gave last,
    // where the listing itself told everything but the identity (Windows),
    // that is used and Id is left 0: a scan then opens no file.
    TStatus Stat(const char* name, TEntry& entry) const;
    // Whether Stat costs a lookup for every name, the name given last too
    // (the listing tells names and kinds alone): such lookups may as well be
    // made later, on several threads at once.
    bool LooksUpEveryName() const;
    // The listed folder opened once more, to look its names up in with
    // StatAt: a thread of its own with a handle of its own shares no count
    // of uses with the others.
    TStatus OpenAgain(THandle& folder) const;

private:
    std::unique_ptr<TListingState> FState;
};

// The program's arguments as UTF-8 (on Windows read again from the UTF-16
// command line, since argv is in the ANSI code page there).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Standard output and error carry UTF-8 and their line ends as written, on a
// console too; a Windows console is given each write whole, as UTF-16. A
// standard input, output or error that the program was started with closed is
// opened on the null device, so that no file opened later takes its number
// and a message meant for the terminal never goes into an output.
void PrepareStandardStreams();
// Text in the system's 8-bit code page, as the system's own tools write it,
// made UTF-8: on Windows the console's code page when the program has a
// console (and it is not UTF-8 already), else the ANSI code page. Unchanged
// on POSIX systems, whose names are bytes.
std::string LocalTextAsUtf8(const std::string& text);
// The collation (the packing order) and the formats of numbers and times
// follow the user's locale; LC_ALL, LC_COLLATE or LANG of C, POSIX or
// C.UTF-8 mean byte order on every system.
void UseUserLocale();

// The console, and the signals that stop a program (Ctrl+C, Ctrl+Break,
// SIGINT, SIGTERM, SIGHUP). Signals are named by their POSIX numbers on
// every system, so that an exit status reads the same.
inline constexpr int HangUpSignal = 1;
inline constexpr int InterruptSignal = 2;
inline constexpr int TerminateSignal = 15;

enum class TStream { Input, Output, Error };
// Whether the stream is a terminal or console a person types into or reads.
bool IsConsole(TStream stream);

// From here on the stopping signals are counted instead of ending the
// program. Calls that block (a write, a wait for input) return at the first.
void CountInterrupts();
// How many came: 0, 1, or 2 for two or more.
int InterruptCount();
// The first one's number, 0 before any.
int FirstInterrupt();
// One byte of standard input; false at the end of input, on an error, and
// when an interrupt came first, also just before the wait began.
bool ReadInputUnlessInterrupted(char& c);

// The width of the terminal on standard error in columns; 0 when standard
// error is no terminal or the terminal does not tell.
int StandardErrorColumns();
// From here on a change of the terminal's size (SIGWINCH) is noted;
// TerminalResized tells whether one came since it last answered.
void WatchTerminalSize();
bool TerminalResized();

// Hears the stopping signals while it lives and hands each one's number to
// the callback, on a thread of its own and never inside a signal handler.
// Only one lives at a time.
class TSignalThread {
public:
    explicit TSignalThread(std::function<void(int signal)> heard);
    ~TSignalThread();
    TSignalThread(const TSignalThread&) = delete;
    TSignalThread& operator=(const TSignalThread&) = delete;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace Disk

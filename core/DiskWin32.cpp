// The platform unit on Windows. Names are UTF-16 there and UTF-8 in the
// engine; they are converted here and nowhere else (see Utf16.h).
// A folder handle keeps the folder's full path as well, since Windows looks
// names up by path; the handle is opened without sharing deletion, so the
// folder cannot be renamed or removed while it is held.
#include "core/Disk.h"

#include "core/Error.h"
#include "core/Path.h"
#include "core/Utf16.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <mutex>

namespace Disk {

// Gives this unit's functions a way into the private fields of THandle: the native handle, the
// stored path and the folder lock. The lock is written through const references, so a folder
// passed as const can still take or drop its lock.
struct THandleAccess {
    static HANDLE Native(const THandle& handle) { return reinterpret_cast<HANDLE>(handle.FNative); }
    static void Hold(const THandle& handle, HANDLE lock)
    {
        handle.FHeld = reinterpret_cast<std::intptr_t>(lock);
    }
    // Gives the semaphore its count back before closing it. Other processes may have the same
    // named semaphore open, and closing alone would leave the count at zero for them. FHeld is
    // reset afterwards, so a second call does nothing.
    static void LetGo(const THandle& handle)
    {
        if (handle.FHeld == THandle::Closed)
            return;
        const HANDLE lock = reinterpret_cast<HANDLE>(handle.FHeld);
        ReleaseSemaphore(lock, 1, nullptr);
        CloseHandle(lock);
        handle.FHeld = THandle::Closed;
    }
    static const std::string& Path(const THandle& handle) { return handle.FPath; }
    // Takes ownership of a native handle. Both INVALID_HANDLE_VALUE and null count as failure and
    // give a closed THandle with no path, so callers can pass the result of a system call straight
    // in and test IsOpen afterwards.
    static THandle Made(HANDLE native, std::string path = {})
    {
        THandle handle;
        if (native != INVALID_HANDLE_VALUE && native != nullptr) {
            handle.FNative = reinterpret_cast<std::intptr_t>(native);
            handle.FPath = std::move(path);
        }
        return handle;
    }
};

// What a listing keeps between calls. Data is the entry read ahead, to be handed out next if
// HasData is set; Current and Name belong to the entry handed out last, which TListing::Stat can
// answer from without asking the system.
struct TListingState {
    HANDLE Find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW Data{};
    bool HasData = false;
    WIN32_FIND_DATAW Current{};
    std::string Folder;
    std::string Name;
};

namespace {

// Application error codes (bit 29) for what Windows has no code of its own.
constexpr int IsAFolderCode = 0x20000001;
constexpr int NotAFileCode = 0x20000002;
constexpr int NoKernelCopyCode = 0x20000003;

// Lets other programs read, write, rename or delete the file while it is open here. The two
// functions that open folders to be held leave the deletion part out.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path made full (relative ones from the current folder, forward
// slashes taken as separators) the way Windows itself would.
std::wstring FullWide(const std::string& path)
{
    std::wstring wide = Utf16Name(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    // Windows takes names with this prefix literally and does not resolve "." or ".." in them, so
    // they are passed on as they are. The test comes after the slashes are replaced, so "//?/" is
    // recognised too.
    if (wide.starts_with(L"\\\\?\\"))
        return wide;
    std::wstring full(wide.size() + MAX_PATH, L'\0');
    // On success the call returns the length without the closing null, which is less than the
    // buffer size; if the buffer is too small it returns the size needed, null included. The
    // second case resizes and asks again, and the loop also covers a current folder that changes
    // between two calls.
    for (;;) {
        const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(),
                                              nullptr);
        if (length == 0)
            return wide;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

// The path as the system calls take it, longer than 260 characters too.
std::wstring SystemPath(const std::string& path)
{
    return LongPathForm(FullWide(path));
}

std::string FullPath(const std::string& path)
{
    return Utf8Name(WithoutLongPrefix(FullWide(path)));
}

// Lends the native handle without giving up ownership; the THandle still closes it.
HANDLE Native(const THandle& handle)
{
    return THandleAccess::Native(handle);
}

// Must run before any other system call that could replace the thread's last error. Where cleanup
// or a second query comes in between, the functions below save the code first.
TStatus LastError()
{
    return TStatus(static_cast<int>(GetLastError()));
}

TStatus Result(bool ok)
{
    return ok ? TStatus() : LastError();
}

std::string Joined(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder + name;
    return folder + '\\' + name;
}

std::string InFolder(const THandle& folder, const std::string& name)
{
    return Joined(THandleAccess::Path(folder), name);
}

// A name a listing gave, in the form Windows takes as it is ("\\?\" before
// the folder's full path), so that a device's name (NUL.png, aux.lbm) or
// trailing dots or blanks ("y.png ") reach that very file and no other.
// A name with separators, "." or ".." is resolved as a path.
std::string ExactlyIn(const std::string& folder, const std::string& name)
{
    const std::string joined = Joined(folder, name);
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of("\\/") == std::string::npos;
    if (!plain || joined.starts_with("\\\\?\\"))
        return joined;
    if (joined.starts_with("\\\\"))
        return "\\\\?\\UNC\\" + joined.substr(2);
    return joined.size() >= 3 && joined[1] == ':' && joined[2] == '\\' ? "\\\\?\\" + joined : joined;
}

HANDLE OpenPath(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    return CreateFileW(SystemPath(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// FILETIME is two 32-bit halves and need not be aligned for 64-bit access, so the value is put
// together by shifting rather than by casting the pointer.
std::int64_t Ticks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

// FILETIME counts 100 ns from 1601; the engine's times count from 1970.
constexpr std::int64_t TicksTo1970 = 116444736000000000;
constexpr std::int64_t TicksPerSecond = 10000000;

// Splits the ticks so that the nanoseconds are not negative, even before 1970. One tick before
// 1970 is -1: the division gives 0 seconds and a rest of -1, which becomes -1 second and 9999999
// ticks, or 999999900 nanoseconds.
TTime TimeOf(const FILETIME& time)
{
    const std::int64_t ticks = Ticks(time) - TicksTo1970;
    std::int64_t seconds = ticks / TicksPerSecond;
    std::int64_t rest = ticks % TicksPerSecond;
    if (rest < 0) {
        --seconds;
        rest += TicksPerSecond;
    }
    return TTime{seconds, static_cast<std::int32_t>(rest * 100)};
}

// The reverse of TimeOf. Nanoseconds are cut down to whole 100 ns ticks, so 250 ns becomes 2 ticks
// and comes back as 200 ns.
FILETIME FileTimeOf(const TTime& time)
{
    const std::uint64_t ticks = static_cast<std::uint64_t>(time.Seconds * TicksPerSecond +
                                                           time.Nanoseconds / 100 + TicksTo1970);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Junctions carry the mount point tag and count as links here as well. Reparse points with other
// tags are not links, and are told apart as files or folders by their attributes.
bool IsSymbolicLink(DWORD attributes, DWORD tag)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT);
}

// The link test must come first: a link to a folder has the directory attribute too and would
// otherwise be reported as a folder.
TKind KindOfAttributes(DWORD attributes, DWORD tag)
{
    if (IsSymbolicLink(attributes, tag))
        return TKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TKind::Folder : TKind::File;
}

TKind KindOfHandle(HANDLE handle, DWORD attributes, DWORD tag)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE:
        return TKind::Pipe;
    case FILE_TYPE_CHAR:
        return TKind::CharDevice;
    case FILE_TYPE_DISK:
        return KindOfAttributes(attributes, tag);
    default:
        return TKind::Other;
    }
}

// Fills the entry from an open handle. Pipes and devices have no file information to ask for, so
// they get just a kind, with the other fields at their defaults, and still count as success.
TStatus EntryOfHandle(HANDLE handle, TEntry& entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        entry = TEntry{};
        entry.Kind = KindOfHandle(handle, 0, 0);
        return TStatus();
    }
    if (!GetFileInformationByHandle(handle, &info))
        return LastError();
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // The tag is asked for just when the attributes announce a reparse point. If the query fails
    // the tag stays 0, which matches neither link tag, and the entry is taken for a plain file or
    // folder.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag);
    entry = TEntry{};
    entry.Kind = KindOfHandle(handle, info.dwFileAttributes, tag.ReparseTag);
    entry.Size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                           info.nFileSizeLow);
    entry.Accessed = TimeOf(info.ftLastAccessTime);
    entry.Modified = TimeOf(info.ftLastWriteTime);
    // A fallback for file systems that do not answer the query below; the time of the last write
    // then stands in for the change time.
    entry.Changed = entry.Modified;
    // The change of the file's attributes too, where the system tells it.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        const FILETIME changed{static_cast<DWORD>(basic.ChangeTime.LowPart),
                               static_cast<DWORD>(basic.ChangeTime.HighPart)};
        entry.Changed = TimeOf(changed);
    }
    // The volume serial number and file index together identify the file whatever path led to it;
    // LockFolder builds its name from the same two values.
    entry.Id = TFileId{info.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    // Whatever size the system reports for a folder is dropped, so callers see 0, as they do from
    // TListing::Stat.
    if (entry.Kind == TKind::Folder)
        entry.Size = 0;
    return TStatus();
}

// Opens the entry for its attributes alone, which does not require the right to read its contents.
// Backup semantics are needed for Windows to open a folder at all, and the reparse point flag
// opens a link itself instead of its target.
TStatus StatPath(const std::string& path, bool followLinks, TEntry& entry)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const THandle file = THandleAccess::Made(
        OpenPath(path, FILE_READ_ATTRIBUTES, ShareAll, OPEN_EXISTING, flags));
    if (!file.IsOpen())
        return LastError();
    return EntryOfHandle(Native(file), entry);
}

// Why an existing entry stands in the way of a new file: a read-only file
// says so, a folder says it is one.
int WhyTaken(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    // A name that is not there gives 0, meaning nothing stands in the way. Other failures, a
    // missing parent folder among them, are returned as their own codes.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(error);
    }
    // Folders are tested before the read-only attribute, since a folder may carry that attribute
    // too and would then be reported as "Permission denied". A link to a folder is not called a
    // folder here and falls through to the checks below.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return IsAFolderCode;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_FILE_EXISTS;
}

// The system allocates the text, so it must be released with LocalFree, which accepts the null
// left by a failed call. Trailing line ends, spaces and full stops are cut so the reason can stand
// inside a longer message: "Access is denied.\r\n" becomes "Access is denied".
std::string SystemReason(int code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length > 0 ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ' ||
                               reason.back() == L'.'))
        reason.pop_back();
    if (reason.empty())
        return "Windows error " + std::to_string(code);
    return Utf8Name(reason);
}

} // namespace

// Windows tells a missing last name from a missing folder on the way to it; callers get one answer
// for both.
bool TStatus::NotFound() const
{
    return FCode == ERROR_FILE_NOT_FOUND || FCode == ERROR_PATH_NOT_FOUND;
}

// LockFolder reports a lock held elsewhere as ERROR_LOCK_VIOLATION, so a folder in use by another
// run reads as busy here.
bool TStatus::Busy() const
{
    return FCode == ERROR_LOCK_VIOLATION || FCode == ERROR_SHARING_VIOLATION;
}

bool TStatus::Denied() const
{
    return FCode == ERROR_ACCESS_DENIED;
}

bool TStatus::TooLong() const
{
    return FCode == ERROR_FILENAME_EXCED_RANGE || FCode == ERROR_BUFFER_OVERFLOW;
}

// The failures a user meets most are told in the words the Linux build
// uses, so that a build log or an error box reads the same on both; the
// rest in Windows's own.
bool TStatus::Taken() const
{
    // Both codes are needed: CreateFileW reports a taken name with the first, CreateDirectoryW
    // with the second.
    return FCode == ERROR_FILE_EXISTS || FCode == ERROR_ALREADY_EXISTS;
}

bool TStatus::Interrupted() const
{
    // The code a pending read ends with when it is cancelled, as CountInterrupt does to a read
    // from standard input.
    return FCode == ERROR_OPERATION_ABORTED;
}

bool TStatus::InUse() const
{
    return FCode == ERROR_SHARING_VIOLATION || FCode == ERROR_LOCK_VIOLATION;
}

std::string TStatus::Reason() const
{
    switch (FCode) {
    case 0:
        return std::string();
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "File exists";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "in use by another program";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    case ERROR_DIRECTORY:
        return "Not a directory";
    case IsAFolderCode:
        return "Is a directory";
    case NotAFileCode:
        return "Not a regular file";
    case NoKernelCopyCode:
        return "Not supported";
    default:
        return SystemReason(FCode);
    }
}

// Lets the folder lock go before the folder handle itself; the assignment and Close keep the same
// order.
THandle::~THandle()
{
    THandleAccess::LetGo(*this);
    if (IsOpen())
        CloseHandle(Native(*this));
}

// The folder lock moves along with the handle. The source is marked closed in both fields, or two
// objects would release and close the same system handles.
THandle::THandle(THandle&& other) noexcept
    : FNative(other.FNative), FPath(std::move(other.FPath)), FHeld(other.FHeld)
{
    other.FNative = Closed;
    other.FHeld = Closed;
}

THandle& THandle::operator=(THandle&& other) noexcept
{
    // Without this test, assigning a handle to itself would close it and then keep the closed
    // value.
    if (this != &other) {
        THandleAccess::LetGo(*this);
        if (IsOpen())
            CloseHandle(Native(*this));
        FNative = other.FNative;
        FPath = std::move(other.FPath);
        FHeld = other.FHeld;
        other.FNative = Closed;
        other.FHeld = Closed;
    }
    return *this;
}

// Unlike the destructor, reports whether closing worked. The lock is let go first, so that the
// error read at the end is the one from CloseHandle.
TStatus THandle::Close()
{
    THandleAccess::LetGo(*this);
    const HANDLE native = Native(*this);
    // Marked closed before the call, so that the destructor does not close the same value again,
    // even if the call fails.
    FNative = Closed;
    return Result(CloseHandle(native) != 0);
}

TStatus OpenFolder(const std::string& path, THandle& folder)
{
    // The full path: names are looked up under it later, whatever the
    // current folder is then.
    const std::string full = FullPath(path);
    folder = THandleAccess::Made(OpenPath(full, FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS),
                                 full);
    return Result(folder.IsOpen());
}

// Like OpenFolder, but without asking for the right to list. A folder whose files may be reached
// by name but not enumerated can still be opened this way.
TStatus OpenFolderForLookup(const std::string& path, THandle& folder)
{
    const std::string full = FullPath(path);
    folder = THandleAccess::Made(OpenPath(full, FILE_TRAVERSE | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS),
                                 full);
    return Result(folder.IsOpen());
}

// LockFileEx takes no folder handle, so the lock is a semaphore of one,
// named after the folder's identity (volume serial and file index): every
// path to the folder (a drive letter, a share, the long form) leads to the
// same name. It is not a thread's, so a second handle in the same process
// is refused too, and if a run dies holding it the system lets it go with
// the run's last handle.
TStatus CreateFolders(const std::string& path)
{
    // Each folder after the root, from the top down.
    const std::string full = FullPath(path);
    // Starts after the root, which cannot be created. For "C:\a\b" the prefixes are "C:\a" and
    // then "C:\a\b"; the last is reached when no separator is left and find gives npos, which
    // makes substr take the whole path.
    for (std::size_t end = RootLength(full);; ++end) {
        end = full.find('\\', end);
        const std::string prefix = full.substr(0, end);
        if (!CreateDirectoryW(SystemPath(prefix).c_str(), nullptr)) {
            // Saved at once, because the attribute query on the next line may replace the last
            // error.
            const DWORD error = GetLastError();
            const DWORD attributes = GetFileAttributesW(SystemPath(prefix).c_str());
            if (error != ERROR_ALREADY_EXISTS)
                return TStatus(static_cast<int>(error));
            // A name that exists may belong to a file, and nothing can be created beneath that, so
            // it is reported as "Not a directory". A folder that exists already, or that another
            // program made a moment earlier, is accepted.
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return TStatus(ERROR_DIRECTORY);
        }
        if (end == std::string::npos)
            return TStatus();
    }
}

// Tries to take the folder's lock without waiting. On success the folder handle owns it until the
// handle is closed, destroyed or assigned over; moving the handle passes the lock on.
TStatus LockFolder(const THandle& folder)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(Native(folder), &info))
        return LastError();
    const std::wstring name = L"Local\\glimpak-folder-" + std::to_wstring(info.dwVolumeSerialNumber) + L"-" +
                              std::to_wstring((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                                              info.nFileIndexLow);
    // Creates the semaphore with a count of one, or opens the one already there, in which case the
    // initial count given here is ignored.
    const HANDLE held = CreateSemaphoreW(nullptr, 1, 1, name.c_str());
    if (held == nullptr)
        return LastError();
    // A timeout of zero makes this a test: the wait takes the count if it is free and returns at
    // once if not. A refused caller closes its handle without releasing, since it took nothing.
    if (WaitForSingleObject(held, 0) != WAIT_OBJECT_0) {
        CloseHandle(held);
        return TStatus(ERROR_LOCK_VIOLATION);
    }
    THandleAccess::Hold(folder, held);
    return TStatus();
}

TStatus StatAt(const THandle& folder, const std::string& name, bool followLinks, TEntry& entry)
{
    return StatPath(InFolder(folder, name), followLinks, entry);
}

TStatus Stat(const std::string& path, bool followLinks, TEntry& entry)
{
    return StatPath(path, followLinks, entry);
}

// Tests the right to list by opening the folder and closing it again on return. Deletion is
// shared, so the test does not get in the way of other programs.
TStatus MayList(const std::string& folder)
{
    const THandle opened = THandleAccess::Made(OpenPath(folder, FILE_LIST_DIRECTORY | FILE_TRAVERSE, ShareAll,
                                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    return Result(opened.IsOpen());
}

TStatus TryUpdateAt(const THandle& folder, const std::string& name)
{
    // DELETE too: a file another program holds without sharing its removal
    // cannot be replaced, and says so here.
    const THandle file = THandleAccess::Made(
        OpenPath(InFolder(folder, name), GENERIC_READ | GENERIC_WRITE | DELETE, ShareAll, OPEN_EXISTING, 0));
    return Result(file.IsOpen());
}

TStatus RemoveAt(const THandle& folder, const std::string& name)
{
    return Result(DeleteFileW(SystemPath(InFolder(folder, name)).c_str()) != 0);
}

bool RemovalFreesTheName()
{
    return false;
}

// Succeeds when the name is free, as WhyTaken then gives 0; otherwise the status tells what holds
// it. The name is not reserved, so CreateAt makes its own check when it creates the file.
TStatus FreeAt(const THandle& folder, const std::string& name)
{
    return TStatus(WhyTaken(InFolder(folder, name)));
}

// Replaces a file that already has the new name. Copying is not allowed for in the flags, so a
// move to another volume fails instead of turning into a copy.
TStatus RenameAt(const THandle& folder, const std::string& from, const std::string& to)
{
    return Result(MoveFileExW(SystemPath(InFolder(folder, from)).c_str(),
                              SystemPath(InFolder(folder, to)).c_str(), MOVEFILE_REPLACE_EXISTING) != 0);
}

// Sets the access and write times to one and the same moment; the null leaves the creation time
// alone. Backup semantics let this work on folders as well as files.
TStatus TouchNow(const std::string& path)
{
    const THandle file = THandleAccess::Made(
        OpenPath(path, FILE_WRITE_ATTRIBUTES, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    if (!file.IsOpen())
        return LastError();
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return Result(SetFileTime(Native(file), nullptr, &now, &now) != 0);
}

TStatus MoveToFreeAt(const THandle& fromFolder, const std::string& from, const THandle& toFolder,
                     const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken fails the move.
    return Result(MoveFileExW(SystemPath(InFolder(fromFolder, from)).c_str(),
                              SystemPath(InFolder(toFolder, to)).c_str(), 0) != 0);
}

TStatus CreateFolderAt(const THandle& folder, const std::string& name)
{
    return Result(CreateDirectoryW(SystemPath(InFolder(folder, name)).c_str(), nullptr) != 0);
}

// Looks at the entry itself first, without following links, so a link to a folder is refused as
// "Not a directory" and not opened.
TStatus OpenFolderAt(const THandle& folder, const std::string& name, THandle& opened)
{
    TEntry entry;
    if (const TStatus found = StatAt(folder, name, false, entry); !found.Ok())
        return found;
    if (entry.Kind != TKind::Folder)
        return TStatus(ERROR_DIRECTORY);
    return OpenFolder(InFolder(folder, name), opened);
}

TStatus RemoveFolderAt(const THandle& folder, const std::string& name)
{
    return Result(RemoveDirectoryW(SystemPath(InFolder(folder, name)).c_str()) != 0);
}

TStatus TouchAt(const THandle& folder, const std::string& name)
{
    return TouchNow(InFolder(folder, name));
}

TStatus ReadLinkAt(const THandle& /*folder*/, const std::string& /*name*/, std::string& /*target*/)
{
    // A link's target is not read here: a companion file behind one is refused.
    return TStatus(ERROR_NOT_SUPPORTED);
}

// For names that stand for a pipe or device. An ordinary file on disk gives ERROR_FILE_EXISTS, and
// nothing has been written or truncated by then; the handle is still in file, and stays open until
// the caller closes or drops it.
TStatus OpenStreamAt(const THandle& folder, const std::string& name, THandle& file)
{
    file = THandleAccess::Made(OpenPath(InFolder(folder, name), GENERIC_WRITE, ShareAll, OPEN_EXISTING, 0));
    if (!file.IsOpen())
        return LastError();
    return TStatus(GetFileType(Native(file)) == FILE_TYPE_DISK ? ERROR_FILE_EXISTS : 0);
}

namespace {

TStatus StandardHandle(DWORD which, THandle& file)
{
    HANDLE copy = nullptr;
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, GetStdHandle(which), process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return LastError();
    file = THandleAccess::Made(copy);
    return TStatus();
}

} // namespace

TStatus OpenStandardOutput(THandle& file)
{
    return StandardHandle(STD_OUTPUT_HANDLE, file);
}

TStatus OpenStandardInput(THandle& file)
{
    return StandardHandle(STD_INPUT_HANDLE, file);
}

TStatus TooManyLinks()
{
    return TStatus(ERROR_CANT_RESOLVE_FILENAME);
}

std::string ProcessTag()
{
    return std::to_string(GetCurrentProcessId());
}

void WritesPastLimitFail()
{
    // Windows has no limit of file sizes that ends a program.
}

void WritesIntoClosedPipesFail()
{
    // A write into a pipe nobody reads fails here already.
}

void ShareOneMemoryPool()
{
    // The process heap is one pool already.
}

TStatus CurrentFolder(std::string& path)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return LastError();
        // The same convention as in FullWide: a result below the buffer size is the length,
        // anything else is the size needed for another try.
        if (length < buffer.size()) {
            buffer.resize(length);
            path = Utf8Name(WithoutLongPrefix(buffer));
            return TStatus();
        }
        buffer.resize(length);
    }
}

TStatus AbsolutePath(const std::string& path, std::string& absolute)
{
    absolute = FullPath(path);
    return TStatus();
}

bool LocalTime(const TTime& time, std::tm& local)
{
    const FILETIME universal = FileTimeOf(time);
    FILETIME inZone{};
    SYSTEMTIME parts{};
    // Refuses times before 1601, which FILETIME cannot hold: -116444736000000000 / 10000000 is
    // -11644473600 seconds. Without the test the negative tick count would wrap round to a huge
    // unsigned one in FileTimeOf.
    if (time.Seconds < -TicksTo1970 / TicksPerSecond || !FileTimeToLocalFileTime(&universal, &inZone) ||
        !FileTimeToSystemTime(&inZone, &parts))
        return false;
    local = std::tm{};
    local.tm_year = parts.wYear - 1900;
    local.tm_mon = parts.wMonth - 1;
    local.tm_mday = parts.wDay;
    local.tm_hour = parts.wHour;
    local.tm_min = parts.wMinute;
    local.tm_sec = parts.wSecond;
    local.tm_wday = parts.wDayOfWeek;
    static constexpr int DaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int year = parts.wYear;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Counts from 0, adding the leap day from March on. For 1 March 2024 this is 59 + 1 - 1 + 1 =
    // 60; for 1 March 2023 it is 59.
    local.tm_yday = DaysBefore[local.tm_mon] + local.tm_mday - 1 + (leap && local.tm_mon > 1 ? 1 : 0);
    // Negative means that it is not known whether daylight saving time applies.
    local.tm_isdst = -1;
    return true;
}

TStatus OpenForReadingAt(const THandle& folder, const std::string& name, THandle& file, TEntry& entry)
{
    // Sharing deletion: the folder's other programs may remove or replace a
    // source while it is read, as on POSIX systems.
    file = THandleAccess::Made(OpenPath(ExactlyIn(THandleAccess::Path(folder), name), GENERIC_READ, ShareAll,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file.IsOpen())
        return LastError();
    return EntryOfHandle(Native(file), entry);
}

TStatus OpenForReading(const std::string& path, THandle& file)
{
    file = THandleAccess::Made(
        OpenPath(path, GENERIC_READ, ShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    return Result(file.IsOpen());
}

std::string WhyNotAFile(TKind kind)
{
    return TStatus(kind == TKind::Folder ? IsAFolderCode : NotAFileCode).Reason();
}

// CREATE_NEW makes the test for an existing name and the creation one step, so an existing file is
// not overwritten and two programs cannot both create it.
TStatus CreateAt(const THandle& folder, const std::string& name, THandle& file)
{
    const std::string path = InFolder(folder, name);
    file = THandleAccess::Made(OpenPath(path, GENERIC_WRITE, ShareAll, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
    if (file.IsOpen())
        return TStatus();
    const DWORD error = GetLastError();
    // Access denied is looked into as well, because it can come from what holds the name or from
    // the folder's permissions. Other errors have nothing to do with a taken name and are returned
    // directly.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
        return TStatus(static_cast<int>(error));
    const int taken = WhyTaken(path);
    // If WhyTaken finds nothing under the name, the entry has gone since or the folder itself
    // refused, and the first error is the one to report.
    return TStatus(taken != 0 ? taken : static_cast<int>(error));
}

unsigned CoresToRunOn()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return 1;
    unsigned count = 0;
    for (; process != 0; process &= process - 1)
        ++count;
    return std::max(1u, count);
}

bool AddressSpaceLimited()
{
    // A job object may cap the memory, but not the address space alone.
    return false;
}

void WillReadWhole(const THandle& /*file*/)
{
    // Asked for when the file was opened (FILE_FLAG_SEQUENTIAL_SCAN).
}

namespace {

// The mode query is needed as well as the file type: the NUL device is a character device too, but
// has no console mode.
bool IsConsoleHandle(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode) != 0;
}

// The length without a UTF-8 sequence cut off at the end.
std::size_t WholeUtf8(const char* data, std::size_t length)
{
    for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
        const auto byte = static_cast<unsigned char>(data[length - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needs > back ? length - back : length;
    }
    return length;
}

// UTF-8 given to a console as UTF-16, which it shows whatever its code page.
bool WriteConsoleText(HANDLE console, const char* data, std::size_t length)
{
    const std::wstring wide = Utf16Name(std::string(data, length));
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        if (!WriteConsoleW(console, wide.data() + done, asked, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// Writes everything or fails; after a failure part of the data may already be written.
TStatus Write(const THandle& file, const char* data, std::size_t length)
{
    while (length > 0) {
        // WriteFile counts in 32 bits, so a longer request is cut to 1 GiB. A plain cast would
        // turn a length of exactly 4 GiB into 0.
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(Native(file), data, asked, &written, nullptr))
            return LastError();
        // A call that succeeds without taking a byte would otherwise repeat for ever.
        if (written == 0)
            return TStatus(ERROR_WRITE_FAULT);
        data += written;
        length -= written;
    }
    return TStatus();
}

TStatus WriteSome(const THandle& file, const char* data, std::size_t length, std::size_t& written)
{
    // A console (standard output, CON) is given text as the messages are.
    if (IsConsoleHandle(Native(file))) {
        const std::size_t some = std::min(length, std::size_t{1} << 20);
        const std::size_t whole = WholeUtf8(data, some);
        // Only a cut sequence is left: its bytes go as they are.
        const std::size_t taken = whole == 0 ? some : whole;
        if (!WriteConsoleText(Native(file), data, taken))
            return GetLastError() != 0 ? LastError() : TStatus(ERROR_WRITE_FAULT);
        written = taken;
        return TStatus();
    }
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(Native(file), data, asked, &done, nullptr))
        return LastError();
    if (done == 0 && length > 0)
        return TStatus(ERROR_WRITE_FAULT);
    written = done;
    return TStatus();
}

TStatus Read(const THandle& file, char* data, std::size_t length, std::size_t& got)
{
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(Native(file), data, asked, &read, nullptr)) {
        // A pipe whose writing end has closed reports an error where a file would report its end.
        // Both codes become a successful read of 0 bytes, so callers have one sign for the end of
        // input.
        if (GetLastError() != ERROR_BROKEN_PIPE && GetLastError() != ERROR_HANDLE_EOF)
            return LastError();
        read = 0;
    }
    got = read;
    return TStatus();
}

// Fails with a code of its own and nothing copied, so that the caller can tell it from a failed
// copy and go through memory with Read and Write.
TStatus CopyInKernel(const THandle& /*from*/, const THandle& /*to*/, std::size_t /*length*/,
                     std::size_t& copied)
{
    // Windows copies between open files only through memory.
    copied = 0;
    return TStatus(NoKernelCopyCode);
}

TStatus StatOpen(const THandle& file, TEntry& entry)
{
    return EntryOfHandle(Native(file), entry);
}

// Windows keeps a removed file's name until its last handle closes, and
// marks it pending deletion meanwhile.
TStatus StillNamed(const THandle& file)
{
    FILE_STANDARD_INFO info{};
    // If the query itself fails, the file counts as still named; just a clear pending deletion
    // gives "not found".
    if (GetFileInformationByHandleEx(Native(file), FileStandardInfo, &info, sizeof info) &&
        info.DeletePending)
        return TStatus(ERROR_FILE_NOT_FOUND);
    return TStatus();
}

TListing::TListing() : FState(std::make_unique<TListingState>()) {}

TListing::~TListing()
{
    if (FState->Find != INVALID_HANDLE_VALUE)
        FindClose(FState->Find);
}

TStatus TListing::Open(const std::string& path)
{
    // Kept as a full path, so that Stat still finds the entries if the current folder changes
    // during the listing.
    FState->Folder = FullPath(path);
    const std::wstring pattern = SystemPath(FState->Folder + (FState->Folder.back() == '\\' ? "*" : "\\*"));
    FState->Find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &FState->Data, FindExSearchNameMatch,
                                    nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (FState->Find == INVALID_HANDLE_VALUE) {
        // An empty drive root has no entries at all, not even "." and "..".
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return TStatus();
        return LastError();
    }
    FState->HasData = true;
    return TStatus();
}

// Lists by the stored path, not through the handle, so the handle must be one that was opened with
// a path.
TStatus TListing::Open(const THandle& folder)
{
    return Open(THandleAccess::Path(folder));
}

// Hands out the entry read ahead and then fetches the following one. The name points into the
// state and holds until the next call or the end of the listing object. "." and ".." are handed
// out like other names.
bool TListing::Next(const char*& name, TKind& kind)
{
    if (!FState->HasData)
        return false;
    FState->Current = FState->Data;
    FState->Name = Utf8Name(FState->Data.cFileName);
    // For a reparse point Windows puts the tag in dwReserved0; for other entries KindOfAttributes
    // does not look at it.
    kind = KindOfAttributes(FState->Data.dwFileAttributes, FState->Data.dwReserved0);
    name = FState->Name.c_str();
    FState->HasData = FindNextFileW(FState->Find, &FState->Data) != 0;
    return true;
}

TStatus TListing::Stat(const char* name, TEntry& entry) const
{
    const WIN32_FIND_DATAW& listed = FState->Current;
    if (name == FState->Name && (listed.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        entry = TEntry{};
        entry.Kind = KindOfAttributes(listed.dwFileAttributes, 0);
        entry.Size = static_cast<std::int64_t>((static_cast<std::uint64_t>(listed.nFileSizeHigh) << 32) |
                                               listed.nFileSizeLow);
        entry.Accessed = TimeOf(listed.ftLastAccessTime);
        entry.Modified = TimeOf(listed.ftLastWriteTime);
        entry.Changed = entry.Modified;
        if (entry.Kind == TKind::Folder)
            entry.Size = 0;
        return TStatus();
    }
    return StatPath(ExactlyIn(FState->Folder, name), true, entry);
}

bool TListing::LooksUpEveryName() const
{
    return false;
}

TStatus TListing::OpenAgain(THandle& folder) const
{
    return OpenFolder(FState->Folder, folder);
}

// Takes the arguments from the UTF-16 command line, since argv is in the process's code page and
// may have lost characters. argv is the fallback if the command line cannot be split.
std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8Name(wide[i]));
    LocalFree(wide);
    return arguments;
}

namespace {

// Standard output or error: its bytes go out at each flush, the whole of
// them in one call. A console is given them as UTF-16 (WriteConsoleW), so
// that it shows Korean whatever its code page; a UTF-8 sequence cut by a
// flush waits for its end. A pipe or a file gets the UTF-8 bytes.
class TStandardBuffer : public std::streambuf {
public:
    explicit TStandardBuffer(DWORD which) : FHandle(GetStdHandle(which)), FConsole(IsConsoleHandle(FHandle))
    {
        setp(FBuffer, FBuffer + sizeof FBuffer);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        const std::size_t length = static_cast<std::size_t>(pptr() - pbase());
        const std::size_t whole = FConsole ? WholeUtf8(pbase(), length) : length;
        const bool written = FConsole ? WriteConsoleText(FHandle, pbase(), whole) : Write(pbase(), whole);
        std::memmove(pbase(), pbase() + whole, length - whole);
        setp(FBuffer, FBuffer + sizeof FBuffer);
        pbump(static_cast<int>(length - whole));
        return written ? 0 : -1;
    }

private:
    bool Write(const char* data, std::size_t length) const
    {
        while (length > 0) {
            DWORD written = 0;
            if (!WriteFile(FHandle, data, static_cast<DWORD>(length), &written, nullptr) || written == 0)
                return false;
            data += written;
            length -= written;
        }
        return true;
    }

    HANDLE FHandle;
    bool FConsole;
    char FBuffer[8192];
};

// Set in place of the streams' own buffers, and flushed and taken out again
// at the end, before the streams themselves are flushed one last time.
struct TStandardBuffers {
    TStandardBuffer Output{STD_OUTPUT_HANDLE};
    TStandardBuffer Error{STD_ERROR_HANDLE};
    std::streambuf* OldOutput = std::cout.rdbuf(&Output);
    std::streambuf* OldError = std::cerr.rdbuf(&Error);
    ~TStandardBuffers()
    {
        std::cout.flush();
        std::cerr.flush();
        std::cout.rdbuf(OldOutput);
        std::cerr.rdbuf(OldError);
    }
};

} // namespace

void PrepareStandardStreams()
{
    // A stream started closed needs nothing: no file opened later takes the
    // place of a standard handle here.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    static TStandardBuffers buffers;
}

std::string LocalTextAsUtf8(const std::string& text)
{
    // GetConsoleOutputCP is 0 without a console.
    UINT page = GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8)
        page = GetACP();
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(page, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(page, 0, text.data(), length, wide.data(), wideLength);
    return Utf8Name(wide);
}

namespace {

bool MeansBytes(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr)
        return false;
    // C.UTF-8 orders by code point, which is the order of the UTF-8 bytes.
    for (const char* bytes : {"C", "POSIX", "C.UTF-8", "C.utf8"})
        if (std::strcmp(value, bytes) == 0)
            return true;
    return false;
}

// A variable that is set but empty counts as not set, and the next in order decides.
bool Names(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

void UseUserLocale()
{
    // As on POSIX systems, LC_ALL comes before LC_COLLATE, and both before LANG.
    const char* decisive = Names("LC_ALL") ? "LC_ALL" : Names("LC_COLLATE") ? "LC_COLLATE" : "LANG";
    // With LC_ALL unset and LC_COLLATE set to "POSIX", LC_COLLATE decides and the plain "C" locale
    // is chosen, whatever LANG says.
    std::setlocale(LC_ALL, MeansBytes(decisive) ? "C" : "");
}

// The console and the signals.

namespace {

std::atomic<int> GFirstInterrupt = 0;
std::atomic<int> GInterruptCount = 0;
// Created by CountInterrupts before its handler is installed, as the handler signals it without a
// test.
HANDLE GInterruptEvent = nullptr;
// Guards GHeard, and is held while the callback runs, so the callback cannot disappear in the
// middle of a call.
std::mutex GHeardLock;
std::function<void(int)>* GHeard = nullptr;

int SignalOfEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return InterruptSignal;
    case CTRL_CLOSE_EVENT:
        return HangUpSignal;
    default:
        return TerminateSignal;
    }
}

// Runs on a thread the system starts for the event, so what it shares with the rest of the program
// is atomic or a system object.
BOOL WINAPI CountInterrupt(DWORD event)
{
    int expected = 0;
    // Stores the signal just if none is stored yet, so a later event does not replace the first
    // one.
    GFirstInterrupt.compare_exchange_strong(expected, SignalOfEvent(event));
    // Stops counting at two, so callers can tell a first interrupt from a repeated one but not a
    // second from a third.
    if (GInterruptCount < 2)
        ++GInterruptCount;
    SetEvent(GInterruptEvent);
    // A question waiting on the console gives up its read.
    CancelIoEx(GetStdHandle(STD_INPUT_HANDLE), nullptr);
    return TRUE;
}

// Returning FALSE passes the event on to the next handler. Windows asks the handler added last
// first, so while a callback is set and this one was added after CountInterrupt, the event does
// not reach the counter.
BOOL WINAPI HandOver(DWORD event)
{
    const std::lock_guard<std::mutex> held(GHeardLock);
    if (GHeard == nullptr)
        return FALSE;
    (*GHeard)(SignalOfEvent(event));
    return TRUE;
}

} // namespace

bool IsConsole(TStream stream)
{
    const DWORD which = stream == TStream::Input    ? STD_INPUT_HANDLE
                        : stream == TStream::Output ? STD_OUTPUT_HANDLE
                                                    : STD_ERROR_HANDLE;
    return IsConsoleHandle(GetStdHandle(which));
}

void CountInterrupts()
{
    // Manual reset: once signalled, the event stays so, and later waits in
    // ReadInputUnlessInterrupted end at once.
    if (GInterruptEvent == nullptr)
        GInterruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(CountInterrupt, TRUE);
}

int InterruptCount()
{
    return GInterruptCount;
}

int FirstInterrupt()
{
    return GFirstInterrupt;
}

namespace {

// What a console read gave beyond the bytes handed out so far, as UTF-8.
std::string GConsoleInput;

// A console is read as UTF-16 (ReadConsoleW), so that an answer typed in
// Korean arrives whole whatever the console's code page.
bool ReadConsole(HANDLE input)
{
    if (GInterruptEvent != nullptr) {
        const HANDLE waited[] = {GInterruptEvent, input};
        if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return false;
    }
    wchar_t typed[256];
    DWORD got = 0;
    if (!ReadConsoleW(input, typed, 256, &got, nullptr) || got == 0)
        return false;
    GConsoleInput = Utf8Name(std::wstring(typed, got));
    return true;
}

} // namespace

bool ReadInputUnlessInterrupted(char& c)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GInterruptCount != 0)
        return false;
    if (IsConsoleHandle(input)) {
        if (GConsoleInput.empty() && (!ReadConsole(input) || GInterruptCount != 0))
            return false;
        c = GConsoleInput.front();
        GConsoleInput.erase(0, 1);
        return true;
    }
    DWORD got = 0;
    return ReadFile(input, &c, 1, &got, nullptr) && got == 1 && GInterruptCount == 0;
}

namespace {

std::atomic<int> GShownColumns = 0;

} // namespace

int StandardErrorColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    // Both edges belong to the window, hence the 1: a window from column 0 to 119 is 120 wide. The
    // visible window is measured, not the buffer behind it, which may be wider.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// A console sends no signal when it is resized; its width is compared with
// the one seen last instead.
void WatchTerminalSize()
{
    GShownColumns = StandardErrorColumns();
}

// Compares and stores in one step, so a change is reported once. After 120 columns were seen, a
// width of 100 gives true, and the next call gives false if it is still 100.
bool TerminalResized()
{
    const int now = StandardErrorColumns();
    return GShownColumns.exchange(now) != now;
}

// Held on the heap through FState, so the callback has an address of its own for GHeard to point
// to.
struct TSignalThread::TState {
    std::function<void(int)> Heard;
};

TSignalThread::TSignalThread(std::function<void(int signal)> heard) : FState(std::make_unique<TState>())
{
    FState->Heard = std::move(heard);
    {
        const std::lock_guard<std::mutex> held(GHeardLock);
        // There is one slot for the whole process, so a second object would take over from the
        // first. It is filled before the handler is installed, so that the first event already
        // finds the callback.
        GHeard = &FState->Heard;
    }
    // The system calls the handler on a thread of its own.
    if (!SetConsoleCtrlHandler(HandOver, TRUE))
        throw TGlimpakError("Cannot watch for signals", LastError().Reason());
}

// Removes the handler and then takes the lock, which waits for a callback still running. A handler
// thread that gets the lock later finds null and returns FALSE. The callback must therefore not
// destroy this object, as it would wait for itself.
TSignalThread::~TSignalThread()
{
    SetConsoleCtrlHandler(HandOver, FALSE);
    const std::lock_guard<std::mutex> held(GHeardLock);
    GHeard = nullptr;
}

} // namespace Disk

/*
 * Describes a folder as a map from entry name to text, so that tests can compare two states of it
 * with plain map equality. Listing reads types and contents, StampedListing puts times in front,
 * and Lines and Touched turn the maps into text for messages. A test that looks for writes calls
 * AgeAll first, takes a StampedListing, runs the code under test and compares with a second one;
 * ageing after the first listing would itself show as a change.
 */
#include "testsupport/FolderState.h"

#include "testsupport/TestSupport.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const std::string FilePrefix = "file:";

#ifndef _WIN32
struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Expects info from lstat: with stat a link would be taken for its target and the link branch
// could not be reached. Whatever is neither folder nor link is read as a file.
std::string What(const std::string& path, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "folder";
    if (S_ISLNK(info.st_mode))
        return "link:" + std::filesystem::read_symlink(path).string();
    return FileEntry(ReadFile(path));
}

std::string Stamp(const struct stat& info)
{
    // The numbers serve comparison, not reading: nanoseconds are not zero-padded and the mode
    // prints in decimal, so 0644 appears as 420. The mask drops the file type bits.
    return "mtime " + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) +
           " mode " + std::to_string(info.st_mode & 07777) + " ";
}

// Every entry but . and .., each described from its path and its own status;
// NoFolder when the folder cannot be opened.
template <typename TDescribe> TListing Describe(const std::string& folder, TDescribe describe)
{
    // The owner closes the folder even when describe throws, as read_symlink does on failure.
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return NoFolder;
    TListing listing;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        // An entry can be removed between readdir and lstat; it is then listed as gone instead of
        // failing the listing.
        listing[name] = lstat(path.c_str(), &info) == 0 ? describe(path, info) : "gone";
    }
    return listing;
}
#endif

// 64-bit FNV-1a: enough to tell test files apart in a message.
std::string Checksum(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string Escaped(const std::string& name)
{
    std::string shown;
    for (const unsigned char c : name) {
        // The backslash is escaped too, as \x5c, so a name that really contains the four
        // characters \x0a cannot look like a line feed.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        }
    }
    return shown;
}

std::string Line(const TListing::value_type& entry)
{
    std::string what = entry.second;
    // Searched for instead of expected at the start, because a stamp may stand in front: "mtime
    // 5.0 mode 420 file:abc" becomes "mtime 5.0 mode 420 file of 3 bytes, checksum " and the hash
    // of abc.
    const std::size_t file = what.find(FilePrefix);
    if (file != std::string::npos) {
        const std::size_t length = what.size() - file - FilePrefix.size();
        what = what.substr(0, file) + "file of " + std::to_string(length) + " bytes, checksum " +
               Checksum(what.substr(file + FilePrefix.size()));
    }
    return Escaped(entry.first) + ": " + what;
}

} // namespace

// No entry can have an empty name, so this differs from any real listing, including the empty map
// of an empty folder.
const TListing NoFolder = {{"", "no folder"}};

std::string FileEntry(std::string_view bytes)
{
    return FilePrefix + std::string(bytes);
}

#ifdef _WIN32
// Windows tests read back names, plain files, folders and links; the times
// and modes of StampedListing are POSIX's.
TListing Listing(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(FsPath(folder), error);
    if (error)
        return NoFolder;
    TListing listing;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = Utf8(entry.path().filename());
        const std::filesystem::file_status status = entry.symlink_status();
        if (std::filesystem::is_symlink(status))
            listing[name] = "link:" + Utf8(std::filesystem::read_symlink(entry.path()));
        else if (std::filesystem::is_directory(status))
            listing[name] = "folder";
        else
            listing[name] = FileEntry(ReadFile(JoinPath(folder, name)));
    }
    return listing;
}

namespace {

// Windows keeps no POSIX mode: the time alone tells a rewrite.
std::string Stamp(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(FsPath(path), error);
    return "mtime " + std::to_string(time.time_since_epoch().count()) + " ";
}

} // namespace

TListing StampedListing(const std::string& folder)
{
    TListing listing = Listing(folder);
    // Returned without stamps, so that callers can still compare it with NoFolder.
    if (listing == NoFolder)
        return listing;
    for (auto& [name, what] : listing)
        what = Stamp(JoinPath(folder, name)) + what;
    listing["."] = Stamp(folder) + "folder";
    return listing;
}

namespace {

// Through the Windows call: the C++ library cannot open a folder to set its times.
void MakeOld(const std::string& path)
{
    // Backup semantics are what lets CreateFileW open a folder, and the reparse point flag opens a
    // link itself.
    const HANDLE handle = CreateFileW(
        FsPath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path + " to set its times");
    // 400 years are 146097 days, or 12622780800 seconds, times 10000000.
    const ULONGLONG longAgo = 126227808000000000ULL; // 2001-01-01, in 100 ns since 1601
    const FILETIME time{static_cast<DWORD>(longAgo), static_cast<DWORD>(longAgo >> 32)};
    const bool set = SetFileTime(handle, nullptr, &time, &time) != 0;
    CloseHandle(handle);
    if (!set)
        throw std::runtime_error("cannot set the times of " + path);
}

} // namespace

void AgeAll(const std::string& folder)
{
    for (const auto& [name, entry] : Listing(folder))
        MakeOld(JoinPath(folder, name));
    MakeOld(folder);
}
#else
TListing Listing(const std::string& folder)
{
    return Describe(folder, What);
}

TListing StampedListing(const std::string& folder)
{
    TListing listing = Describe(folder, [](const std::string& path, const struct stat& info) {
        return Stamp(info) + What(path, info);
    });
    struct stat info {};
    // "." cannot clash with an entry, since Describe skips that name.
    if (listing != NoFolder && lstat(folder.c_str(), &info) == 0)
        listing["."] = Stamp(info) + "folder";
    return listing;
}

#endif

std::vector<std::string> Lines(const TListing& listing)
{
    std::vector<std::string> lines;
    for (const auto& entry : listing)
        lines.push_back(Line(entry));
    return lines;
}

std::vector<std::string> Touched(const TListing& before, const TListing& after)
{
    std::vector<std::string> touched;
    // A removed entry gives no line of its own, but in stamped listings the folder's changed time
    // can bring up the "." line.
    for (const auto& entry : after) {
        const auto was = before.find(entry.first);
        if (was == before.end() || was->second != entry.second)
            touched.push_back(Line(entry));
    }
    return touched;
}

#ifndef _WIN32
void AgeAll(const std::string& folder)
{
    const timespec longAgo{978307200, 0}; // 2001-01-01
    const timespec times[2] = {longAgo, longAgo};
    // A missing folder lists as NoFolder, whose empty name gives the path folder + "/"; setting
    // its times fails, and the function throws.
    for (const auto& [name, entry] : Listing(folder))
        if (utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            throw std::runtime_error("cannot set the times of " + folder + "/" + name);
    if (utimensat(AT_FDCWD, folder.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the times of " + folder);
}
#endif

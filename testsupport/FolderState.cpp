#include "FolderState.h"

#include "TestSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat LinkStatus(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    return info;
}

std::string What(const std::string& path, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "folder";
    if (S_ISLNK(info.st_mode))
        return "link:" + std::filesystem::read_symlink(path).string();
    return "file:" + ReadFile(path);
}

std::string Stamp(const struct stat& info)
{
    return " mtime " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec) + " mode " + std::to_string(info.st_mode & 07777);
}

template <typename TDescribe>
TListing Describe(const std::string& folder, TDescribe describe)
{
    TListing listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        listing[entry.path().filename().string()] = describe(path, LinkStatus(path));
    }
    return listing;
}

} // namespace

TListing Listing(const std::string& folder)
{
    return Describe(folder, What);
}

TListing StampedListing(const std::string& folder)
{
    TListing listing = Describe(folder, [](const std::string& path, const struct stat& info) {
        return What(path, info) + Stamp(info);
    });
    listing["."] = "folder" + Stamp(LinkStatus(folder));
    return listing;
}

void AgeAll(const std::string& folder)
{
    const timespec longAgo{978307200, 0}; // 2001-01-01
    const timespec times[2] = {longAgo, longAgo};
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            throw std::runtime_error("cannot set the times of " + entry.path().string());
    if (utimensat(AT_FDCWD, folder.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the times of " + folder);
}

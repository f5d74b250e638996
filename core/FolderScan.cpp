#include "FolderScan.h"


#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr std::uint64_t FourGiB = std::uint64_t{1} << 32;

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Before 31 December 1899 the date-time value is below 1 and shows no date.
bool IsBeforeDayOne(const std::tm& t)
{
    if (t.tm_year != -1)
        return t.tm_year < -1;
    return t.tm_mon < 11 || t.tm_mday < 31;
}

std::string FormatTime(const char* format, const std::tm& t)
{
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, format, &t);
    return std::string(text, length);
}

TFileRow MakeRow(const std::string& folder, const char* name, const struct stat& info,
                 const TDateFormat& dateFormat)
{
    return TFileRow{name, SizeText(static_cast<std::uint64_t>(info.st_size)),
                    dateFormat ? dateFormat(info.st_atim) : DateText(info.st_atim), folder};
}

} // namespace

std::string ExtensionKey(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
    std::string key = fileName.substr(start, 3);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool TypeAccepts(TImageType type, const std::string& fileName)
{
    const std::string key = ExtensionKey(fileName);
    switch (type) {
    case itLbm:
        return key == "lbm";
    case itPng:
        return key == "png";
    case itLbmPng:
        return key == "lbm" || key == "png";
    }
    return false;
}

std::string SizeText(std::uint64_t bytes)
{
    if (bytes < FourGiB)
        return std::to_string((bytes + 1023) / 1024) + "K";
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(bytes) / 1024.0);
    return std::string(text) + "K";
}

std::string DateText(const std::timespec& stamp)
{
    std::tm local{};
    const std::time_t seconds = stamp.tv_sec;
    if (localtime_r(&seconds, &local) == nullptr)
        return std::string();
    if (IsBeforeDayOne(local))
        return FormatTime("%X", local);
    const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0 &&
                          stamp.tv_nsec < 1000000;
    return FormatTime(midnight ? "%x" : "%x %X", local);
}

void ScanFolder(const std::string& folder, TImageType type, TRowList& target,
                const TScanHooks& hooks)
{
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return;
    const int dirFd = dirfd(dir.get());
    const auto goOn = [&hooks] { return !hooks.PumpEvents || hooks.PumpEvents(); };
    const auto unreachable = [&hooks](const char* name) {
        if (hooks.Unreachable)
            hooks.Unreachable(name);
    };

    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            if (!goOn())
                return;
            continue;
        }
        if (!TypeAccepts(type, name)) {
            if (entry->d_type == DT_DIR && !goOn())
                return;
            continue;
        }
        // Judged by what the entry points to; one that points at nothing has
        // vanished as far as the list is concerned.
        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0) {
            if (errno != ENOENT || entry->d_type == DT_LNK)
                unreachable(entry->d_name);
            continue;
        }
        // Only plain files: a folder is passed over, and so is anything that
        // could block a reader (a pipe, a device, a socket).
        if (S_ISREG(info.st_mode))
            target.Add(MakeRow(folder, entry->d_name, info, hooks.DateFormat));
        else if (!S_ISDIR(info.st_mode))
            unreachable(entry->d_name);
        if (!goOn())
            return;
    }
}

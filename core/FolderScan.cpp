#include "FolderScan.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

TFileRow MakeRow(const std::string& folder, const char* name, const struct stat& info,
                 const TDateFormat& dateFormat)
{
    return TFileRow{name, SizeText(static_cast<std::uint64_t>(info.st_size)),
                    dateFormat ? dateFormat(info.st_atim) : DateText(info.st_atim), folder};
}

} // namespace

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
            // A refused name costs only its test, too little to be worth the window's turn.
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

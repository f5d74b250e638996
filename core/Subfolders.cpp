#include "Subfolders.h"

#include "Collation.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Read with the plain directory listing: a source folder may hold a hundred
// thousand files, and the entry type alone tells most of them from folders.
bool IsFolder(int dirFd, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<std::string> SubfolderNames(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return {};
    while (const dirent* entry = readdir(dir.get()))
        if (entry->d_name[0] != '.' && IsFolder(dirfd(dir.get()), *entry))
            keyed.emplace_back(CollationKey(entry->d_name), entry->d_name);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

#include "SourceRows.h"

#include "Path.h"
#include "SourceRow.h"
#include "UsageError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

struct stat StatSource(const std::string& source)
{
    struct stat info {};
    if (stat(source.c_str(), &info) != 0)
        throw TUsageError("cannot access '" + source + "': " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        throw TUsageError("'" + source + "' is neither a folder nor a plain file");
    return info;
}

// The window shows a folder it may not list, or whose files it may not reach,
// as empty; a build would then go on without those images and never know.
void CheckReadableFolder(const std::string& source)
{
    if (access(source.c_str(), R_OK | X_OK) != 0)
        throw TUsageError("cannot open folder '" + source + "': " + std::strerror(errno));
}

// The row the source list would show for this file, had its folder been
// opened: the folder part absolute, the name alone.
TFileRow FileRow(const std::string& source, const std::string& currentFolder,
                 const struct stat& info)
{
    const std::size_t slash = source.rfind(PathSeparator);
    const std::string folder = slash == std::string::npos ? currentFolder
                               : slash == 0               ? std::string(1, PathSeparator)
                                                          : source.substr(0, slash);
    return SourceRow(AbsolutePath(folder, currentFolder),
                     source.substr(slash == std::string::npos ? 0 : slash + 1), info);
}

void WarnTakenNames(const TFileLists& lists, const TWarn& warn)
{
    std::unordered_set<std::string> taken;
    for (std::size_t i = 0; i < lists.Current.Count(); ++i)
        if (!lists.IsNotInMixList(lists.Current.Row(i).Name))
            taken.insert(lists.Current.Row(i).Name);
    if (taken.empty())
        return;

    std::unordered_map<std::string, std::string> holders;
    for (std::size_t i = 0; i < lists.Mix.Count(); ++i) {
        const TFileRow& row = lists.Mix.Row(i);
        if (taken.count(row.Name) != 0)
            holders.emplace(row.Name, JoinPath(row.Folder, row.Name));
    }
    for (std::size_t i = 0; i < lists.Current.Count(); ++i) {
        const TFileRow& row = lists.Current.Row(i);
        if (taken.count(row.Name) != 0)
            warn("skipping " + JoinPath(row.Folder, row.Name) + ": the name is already taken by " +
                 holders.at(row.Name));
    }
}

} // namespace

std::string AbsolutePath(const std::string& path, const std::string& currentFolder)
{
    if (!path.empty() && path.front() == PathSeparator)
        return WithoutTrailingSeparators(path);
    return WithoutTrailingSeparators(JoinPath(currentFolder, path));
}

void AddSources(const std::vector<std::string>& sources, TImageType type,
                const std::string& currentFolder, TFileLists& lists, const TWarn& warn)
{
    for (const std::string& source : sources) {
        const struct stat info = StatSource(source);
        lists.Current.Clear();
        if (S_ISDIR(info.st_mode)) {
            CheckReadableFolder(source);
            ScanFolder(AbsolutePath(source, currentFolder), type, lists.Current);
        } else {
            lists.Current.Add(FileRow(source, currentFolder, info));
        }
        WarnTakenNames(lists, warn);
        lists.SelectAll(&lists.Current);
        lists.AddSelectedToMix(&lists.Current);
    }
}

#include "SourceRows.h"

#include "Disk.h"
#include "FileLists.h"
#include "FolderScan.h"
#include "Path.h"
#include "SourceRow.h"
#include "UsageError.h"

#include <algorithm>
#include <unordered_set>

namespace {

Disk::TEntry StatSource(const std::string& source)
{
    Disk::TEntry entry;
    if (const Disk::TStatus found = Disk::Stat(source, true, entry); !found.Ok())
        throw TUsageError("cannot access '" + source + "': " + found.Reason());
    if (entry.Kind != Disk::TKind::Folder && entry.Kind != Disk::TKind::File)
        throw TUsageError("'" + source + "' is neither a folder nor a plain file");
    return entry;
}

// The window shows a folder it may not list, or whose files it may not reach,
// as empty; a build would then go on without those images and never know.
// The folder is listed by its full path, which may be too long even where
// the SOURCE as given is not.
void CheckReadableFolder(const std::string& source, const std::string& folder)
{
    const Disk::TStatus listable = Disk::MayList(folder);
    if (listable.Ok())
        return;
    const std::string reason =
        listable.TooLong() ? "its full path is too long (" + listable.Reason() + ")" : listable.Reason();
    throw TUsageError("cannot open folder '" + source + "': " + reason);
}

// The row the source list would show for this file, had its folder been
// opened: the folder part absolute, the name alone.
TFileRow FileRow(const std::string& source, const std::string& currentFolder,
                 const Disk::TEntry& entry)
{
    const std::string given = FolderPart(source);
    return SourceRow(AbsolutePath(given.empty() ? currentFolder : given, currentFolder), NamePart(source),
                     entry.Size, entry.Accessed);
}

// Why an entry that ScanFolder passed over cannot be packed.
std::string UnreachableWarning(const std::string& path, Disk::TKind kind, const Disk::TStatus& status)
{
    if (!status.Ok()) {
        if (status.NotFound() && kind == Disk::TKind::Link)
            return "skipping " + path + ": a symbolic link to nothing";
        return "skipping " + path + ": " + status.Reason();
    }
    const char* what = kind == Disk::TKind::Pipe          ? "a named pipe"
                       : kind == Disk::TKind::Socket      ? "a socket"
                       : kind == Disk::TKind::CharDevice  ? "a character device"
                       : kind == Disk::TKind::BlockDevice ? "a block device"
                                                          : "not a plain file";
    return "skipping " + path + ": " + what + ", not a plain file";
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

struct TListed {
    std::string GivenFolder; // the folder as given: the SOURCE, or a file's folder part
    bool IsFolder = false;
};

// Lists one SOURCE into lists.Current.
TListed ListSource(const std::string& source, TImageType type, const std::string& currentFolder,
                   TFileLists& lists, const TWarn& warn)
{
    const Disk::TEntry entry = StatSource(source);
    if (entry.Kind != Disk::TKind::Folder) {
        lists.Current.Add(FileRow(source, currentFolder, entry));
        return TListed{FolderPart(source), false};
    }
    const std::string folder = AbsolutePath(source, currentFolder);
    CheckReadableFolder(source, folder);
    const TScanHooks hooks{.Unreachable = [&](const std::string& name, Disk::TKind kind,
                                              const Disk::TStatus& status) {
        warn(UnreachableWarning(JoinPath(folder, name), kind, status));
    }};
    ScanFolder(folder, type, lists.Current, hooks);
    return TListed{WithoutTrailingSeparators(source), true};
}

// Add All: every row of the source list that is not yet in the mix list goes
// over. Into an empty mix list that is the whole source list, whose names are
// all different, so the list itself is handed over instead of a copy: a
// folder of many files is never held twice.
void AddAll(TFileLists& lists)
{
    if (lists.Mix.Empty()) {
        lists.Mix = std::move(lists.Current);
    } else {
        lists.SelectAll(&lists.Current);
        lists.AddSelectedToMix(&lists.Current);
    }
    lists.Current = TRowList();
}

// The rows of the mix list, in its order, with the columns the run does not
// read left empty. Taken from the end, each row leaves the list as it is
// copied, so that the rows are not held twice.
std::vector<TFileRow> TakeRows(TRowList& mix)
{
    std::vector<TFileRow> rows;
    rows.reserve(mix.Count());
    while (!mix.Empty()) {
        const std::size_t last = mix.Count() - 1;
        const TFileRow& row = mix.Row(last);
        rows.push_back(TFileRow{row.Name, {}, {}, row.Folder});
        mix.Delete(last);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace

std::string AbsolutePath(const std::string& path, const std::string& currentFolder)
{
    if (IsAbsolutePath(path))
        return WithoutTrailingSeparators(path);
    return WithoutTrailingSeparators(JoinPath(currentFolder, path));
}

std::string TSources::GivenPath(const TFileRow& row) const
{
    const auto given = GivenFolders.find(row.Folder);
    if (given == GivenFolders.end() || given->second.empty())
        return row.Name;
    return JoinPath(given->second, row.Name);
}

TSources GatherSources(const std::vector<std::string>& sources, TImageType type,
                       const std::string& currentFolder, const TWarn& warn)
{
    TSources gathered;
    TFileLists lists;
    for (const std::string& source : sources) {
        const TListed listed = ListSource(source, type, currentFolder, lists, warn);
        if (lists.Current.Count() > 0)
            gathered.GivenFolders.emplace(lists.Current.Row(0).Folder, listed.GivenFolder);
        if (listed.IsFolder)
            gathered.Folders.push_back(listed.GivenFolder);
        WarnTakenNames(lists, warn);
        AddAll(lists);
    }
    gathered.Rows = TakeRows(lists.Mix);
    return gathered;
}

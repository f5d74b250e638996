#include "cli/SourceRows.h"

#include "core/Disk.h"
#include "core/FolderScan.h"
#include "core/Path.h"
#include "cli/UsageError.h"

#include <algorithm>
#include <unordered_map>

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
    const std::string reason = listable.TooLong() ? "its full path is too long (" + listable.Reason() + ")"
                                                  : listable.Reason();
    throw TUsageError("cannot open folder '" + source + "': " + reason);
}

// The row the source list would show for this file, had its folder been
// opened: the folder part absolute, the name alone.
void AddFileRow(const std::string& source, const std::string& currentFolder, const Disk::TEntry& entry,
                TSourceList& rows)
{
    const std::string given = FolderPart(source);
    rows.BeginFolder(AbsolutePath(given.empty() ? currentFolder : given, currentFolder));
    rows.Add(NamePart(source), entry.Size);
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

// A name that an earlier SOURCE took already is skipped, as Add All skips a
// name the mix list holds; each is named, in the order the source list
// would show them, with the file that holds the name.
void DropTakenNames(TSourceList& rows, std::size_t first,
                    std::unordered_map<std::string_view, std::size_t>& holders, const TWarn& warn)
{
    std::unordered_map<std::size_t, std::size_t> takenBy;
    for (std::size_t i = first; i < rows.Count(); ++i)
        if (const auto holder = holders.find(rows.Name(i)); holder != holders.end())
            takenBy.emplace(i, holder->second);
    if (!takenBy.empty()) {
        for (const std::size_t i : rows.SortedPositions(first))
            if (const auto taken = takenBy.find(i); taken != takenBy.end())
                warn("skipping " + rows.Path(i) + ": the name is already taken by " +
                     rows.Path(taken->second));
        rows.DropFrom(first, [&takenBy](std::size_t i) { return takenBy.count(i) != 0; });
    }
    for (std::size_t i = first; i < rows.Count(); ++i)
        holders.emplace(rows.Name(i), i);
}

struct TListed {
    std::string GivenFolder; // the folder as given: the SOURCE, or a file's folder part
    bool IsFolder = false;
};

// Lists one SOURCE onto the rows.
TListed ListSource(const std::string& source, TImageType type, const std::string& currentFolder,
                   TSourceList& rows, const TWarn& warn, bool sizesLater)
{
    const Disk::TEntry entry = StatSource(source);
    if (entry.Kind != Disk::TKind::Folder) {
        AddFileRow(source, currentFolder, entry, rows);
        return TListed{FolderPart(source), false};
    }
    const std::string folder = AbsolutePath(source, currentFolder);
    CheckReadableFolder(source, folder);
    const TScanHooks hooks{.Unreachable =
                               [&](const std::string& name, Disk::TKind kind, const Disk::TStatus& status) {
                                   warn(UnreachableWarning(JoinPath(folder, name), kind, status));
                               },
                           .KindsOnly = sizesLater,
                           // The sizes of a list of the outputs, or of a plan.
                           .LookUpThreads = sizesLater ? 1 : std::min(8u, Disk::CoresToRunOn())};
    rows.BeginFolder(folder);
    ListFolder(
        folder, type,
        [&rows](const char* name, std::int64_t size, const Disk::TTime&) { rows.Add(name, size); }, hooks);
    return TListed{WithoutTrailingSeparators(source), true};
}

} // namespace

std::string AbsolutePath(const std::string& path, const std::string& currentFolder)
{
    if (IsAbsolutePath(path))
        return WithoutTrailingSeparators(path);
    // A root without a drive ("\res") or a drive without a root ("Z:res"),
    // which only the system can complete.
    if (std::string absolute; RootLength(path) > 0 && Disk::AbsolutePath(path, absolute).Ok())
        return WithoutTrailingSeparators(absolute);
    return WithoutTrailingSeparators(JoinPath(currentFolder, path));
}

std::string TSources::GivenPath(std::size_t position, char separator) const
{
    const auto given = GivenFolders.find(Rows.Folder(position));
    const std::string name(Rows.Name(position));
    if (given == GivenFolders.end() || given->second.empty())
        return name;
    return JoinPath(given->second, name, separator);
}

TSources GatherSources(const std::vector<std::string>& sources, TImageType type,
                       const std::string& currentFolder, const TWarn& warn, bool sizesLater)
{
    TSources gathered;
    // Names are looked up across SOURCEs only when there are several.
    std::unordered_map<std::string_view, std::size_t> holders;
    for (const std::string& source : sources) {
        const std::size_t first = gathered.Rows.Count();
        const TListed listed = ListSource(source, type, currentFolder, gathered.Rows, warn, sizesLater);
        if (gathered.Rows.Count() > first)
            gathered.GivenFolders.emplace(gathered.Rows.Folder(first), listed.GivenFolder);
        if (listed.IsFolder)
            gathered.Folders.push_back(listed.GivenFolder);
        if (sources.size() > 1)
            DropTakenNames(gathered.Rows, first, holders, warn);
    }
    gathered.Rows.Sort();
    return gathered;
}

#include "core/FolderScan.h"

#include "core/Disk.h"
#include "core/SourceRow.h"

namespace {

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

void ScanFolder(const std::string& folder, TImageType type, TRowList& target, const TScanHooks& hooks)
{
    ListFolder(
        folder, type,
        [&](const char* name, std::int64_t size, const Disk::TTime& accessed) {
            target.Add(SourceRow(folder, name, size, accessed, hooks.DateFormat));
        },
        hooks);
}

void ListFolder(const std::string& folder, TImageType type, const TFileFound& found, const TScanHooks& hooks)
{
    Disk::TListing listing;
    if (!listing.Open(folder).Ok())
        return;
    const auto goOn = [&hooks] { return !hooks.PumpEvents || hooks.PumpEvents(); };
    const auto unreachable = [&hooks](const char* name, Disk::TKind kind, const Disk::TStatus& status) {
        if (hooks.Unreachable)
            hooks.Unreachable(name, kind, status);
    };

    const char* name = nullptr;
    Disk::TKind listed = Disk::TKind::Unknown;
    while (listing.Next(name, listed)) {
        if (IsDotOrDotDot(name)) {
            if (!goOn())
                return;
            continue;
        }
        if (!TypeAccepts(type, name)) {
            if (hooks.Passed)
                hooks.Passed();
            // A refused name costs only its test, too little to be worth the window's turn.
            if (listed == Disk::TKind::Folder && !goOn())
                return;
            continue;
        }
        // The listing's own kind spares a lookup for folders and for pipes,
        // devices and sockets; files and links need one for size and date,
        // unless the caller learns those later.
        Disk::TEntry entry;
        if (hooks.KindsOnly && listed == Disk::TKind::File) {
            entry.Kind = listed;
            entry.Size = UnlistedSize;
        } else if (listed == Disk::TKind::Folder || Disk::IsSpecial(listed)) {
            entry.Kind = listed;
        } else if (const Disk::TStatus found = listing.Stat(name, entry); !found.Ok()) {
            // Judged by what the entry points to; one that points at nothing
            // has vanished as far as the list is concerned.
            if (!found.NotFound() || listed == Disk::TKind::Link)
                unreachable(name, listed, found);
            continue;
        }
        // Only plain files: a folder is passed over, and so is anything that
        // could block a reader (a pipe, a device, a socket).
        if (entry.Kind == Disk::TKind::File)
            found(name, entry.Size, entry.Accessed);
        else if (entry.Kind != Disk::TKind::Folder)
            unreachable(name, entry.Kind, Disk::TStatus());
        if (!goOn())
            return;
    }
}

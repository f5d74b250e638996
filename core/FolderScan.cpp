#include "core/FolderScan.h"

#include "core/Disk.h"
#include "core/NameLookups.h"
#include "core/SourceRow.h"

#include <vector>

namespace {

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the entry needs a lookup for its kind, size and date: files and
// links do, unless the caller learns those later; folders and pipes,
// devices and sockets are told by the listing's own kind.
bool NeedsLookup(Disk::TKind listed, const TScanHooks& hooks)
{
    if (hooks.KindsOnly && listed == Disk::TKind::File)
        return false;
    return listed != Disk::TKind::Folder && !Disk::IsSpecial(listed);
}

class TScan {
public:
    TScan(const TFileFound& found, const TScanHooks& hooks) : FFound(found), FHooks(hooks) {}

    bool GoOn() const { return !FHooks.PumpEvents || FHooks.PumpEvents(); }

    // Tells the entry, looked up where it needed to be; false when the scan
    // is to stop.
    bool Tell(TListedName& entry) const
    {
        if (!entry.Wanted) {
            entry.Entry = Disk::TEntry{};
            entry.Entry.Kind = entry.Listed;
            if (entry.Listed == Disk::TKind::File)
                entry.Entry.Size = UnlistedSize;
        }
        const char* name = entry.Name.c_str();
        if (!entry.Found.Ok()) {
            // Judged by what the entry points to; one that points at nothing
            // has vanished as far as the list is concerned.
            if (!entry.Found.NotFound() || entry.Listed == Disk::TKind::Link)
                Unreachable(name, entry.Listed, entry.Found);
            return true;
        }
        // Only plain files: a folder is passed over, and so is anything that
        // could block a reader (a pipe, a device, a socket).
        if (entry.Entry.Kind == Disk::TKind::File)
            FFound(name, entry.Entry.Size, entry.Entry.Accessed);
        else if (entry.Entry.Kind != Disk::TKind::Folder)
            Unreachable(name, entry.Entry.Kind, Disk::TStatus());
        return GoOn();
    }

    // Tells the slices whose names are looked up, waiting for all of them
    // when wait is set.
    bool TellSlices(TNameLookups& lookups, bool wait) const
    {
        std::vector<TListedName> slice;
        while (lookups.Take(slice, wait))
            for (TListedName& entry : slice)
                if (!Tell(entry))
                    return false;
        return true;
    }

private:
    void Unreachable(const char* name, Disk::TKind kind, const Disk::TStatus& status) const
    {
        if (FHooks.Unreachable)
            FHooks.Unreachable(name, kind, status);
    }

    const TFileFound& FFound;
    const TScanHooks& FHooks;
};

// Each entry looked up and told as it is listed.
void ListOneByOne(Disk::TListing& listing, TImageType type, const TScan& scan, const TScanHooks& hooks)
{
    TListedName one;
    const char* name = nullptr;
    Disk::TKind listed = Disk::TKind::Unknown;
    while (listing.Next(name, listed)) {
        if (IsDotOrDotDot(name)) {
            if (!scan.GoOn())
                return;
            continue;
        }
        if (!TypeAccepts(type, name)) {
            if (hooks.Passed)
                hooks.Passed();
            // A refused name costs only its test, too little to be worth the window's turn.
            if (listed == Disk::TKind::Folder && !scan.GoOn())
                return;
            continue;
        }
        one.Name = name;
        one.Listed = listed;
        one.Wanted = NeedsLookup(listed, hooks);
        one.Found = one.Wanted ? listing.Stat(name, one.Entry) : Disk::TStatus();
        if (!scan.Tell(one))
            return;
    }
}

// The lookups made on other threads while the listing goes on.
void ListWithLookupsAside(Disk::TListing& listing, TImageType type, const TScan& scan,
                          const TScanHooks& hooks)
{
    TNameLookups lookups(listing, hooks.LookUpThreads);
    const char* name = nullptr;
    Disk::TKind listed = Disk::TKind::Unknown;
    while (listing.Next(name, listed)) {
        if (IsDotOrDotDot(name))
            continue;
        if (!TypeAccepts(type, name)) {
            if (hooks.Passed)
                hooks.Passed();
            continue;
        }
        if (lookups.Add(name, listed, NeedsLookup(listed, hooks)) && !scan.TellSlices(lookups, false))
            return;
    }
    lookups.Finish();
    scan.TellSlices(lookups, true);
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
    const TScan scan(found, hooks);
    if (hooks.LookUpThreads > 1 && listing.LooksUpEveryName())
        ListWithLookupsAside(listing, type, scan, hooks);
    else
        ListOneByOne(listing, type, scan, hooks);
}

#include "core/FolderScan.h"

#include "core/Disk.h"
#include "core/SourceRow.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Names listed before they are looked up and told, kept in the listing's order.
constexpr std::size_t BatchSize = 16384;
// Fewer lookups than this are not worth a thread's start.
constexpr std::size_t FewestForThreads = 1024;

struct TListed {
    std::string Name;
    Disk::TKind Listed = Disk::TKind::Unknown;
    bool LookedUp = false; // Entry and Found come from a lookup
    Disk::TEntry Entry;
    Disk::TStatus Found;
};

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
    TScan(const Disk::TListing& listing, const TFileFound& found, const TScanHooks& hooks)
        : FListing(listing), FFound(found), FHooks(hooks)
    {
    }

    bool GoOn() const { return !FHooks.PumpEvents || FHooks.PumpEvents(); }

    // Tells the entry, looking it up first where that is needed and was not
    // done yet; false when the scan is to stop.
    bool Tell(TListed& entry) const
    {
        if (!entry.LookedUp) {
            entry.Entry = Disk::TEntry{};
            entry.Found = Disk::TStatus();
            if (!NeedsLookup(entry.Listed, FHooks)) {
                entry.Entry.Kind = entry.Listed;
                if (entry.Listed == Disk::TKind::File)
                    entry.Entry.Size = UnlistedSize;
            } else {
                entry.Found = FListing.Stat(entry.Name.c_str(), entry.Entry);
            }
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

    // Looks up the batch's names on threads of their own, then tells them in order.
    bool TellBatch(std::vector<TListed>& batch) const
    {
        const auto lookups = static_cast<std::size_t>(
            std::count_if(batch.begin(), batch.end(),
                          [this](const TListed& entry) { return NeedsLookup(entry.Listed, FHooks); }));
        if (lookups >= FewestForThreads)
            LookUpOnThreads(batch, std::min<std::size_t>(FHooks.LookUpThreads, lookups / FewestForThreads));
        for (TListed& entry : batch)
            if (!Tell(entry))
                return false;
        batch.clear();
        return true;
    }

private:
    void Unreachable(const char* name, Disk::TKind kind, const Disk::TStatus& status) const
    {
        if (FHooks.Unreachable)
            FHooks.Unreachable(name, kind, status);
    }

    // Each thread takes the next few names not yet taken, and looks them up
    // in a handle of the folder of its own; this thread is one of them.
    // Names no thread could look up wait for Tell.
    void LookUpOnThreads(std::vector<TListed>& batch, std::size_t threads) const
    {
        constexpr std::size_t Taken = 64;
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            Disk::THandle folder;
            if (!FListing.OpenAgain(folder).Ok())
                return;
            for (std::size_t first = next += Taken; first - Taken < batch.size(); first = next += Taken)
                for (std::size_t i = first - Taken; i < std::min(first, batch.size()); ++i)
                    if (NeedsLookup(batch[i].Listed, FHooks)) {
                        batch[i].Found = Disk::StatAt(folder, batch[i].Name, true, batch[i].Entry);
                        batch[i].LookedUp = true;
                    }
        };
        std::vector<std::thread> helpers;
        try {
            while (helpers.size() + 1 < threads)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer helpers, then.
        }
        work();
        for (std::thread& helper : helpers)
            helper.join();
    }

    const Disk::TListing& FListing;
    const TFileFound& FFound;
    const TScanHooks& FHooks;
};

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
    const TScan scan(listing, found, hooks);
    const bool batched = hooks.LookUpThreads > 1 && listing.LooksUpEveryName();
    std::vector<TListed> batch;
    TListed one;
    const char* name = nullptr;
    Disk::TKind listed = Disk::TKind::Unknown;
    while (listing.Next(name, listed)) {
        if (IsDotOrDotDot(name)) {
            if (!scan.GoOn())
                return;
            continue;
        }
        if (!TypeAccepts(type, name)) {
            // A refused name costs only its test, too little to be worth the window's turn.
            if (listed == Disk::TKind::Folder && !scan.GoOn())
                return;
            continue;
        }
        if (!batched) {
            one.Name = name;
            one.Listed = listed;
            if (!scan.Tell(one))
                return;
            continue;
        }
        batch.emplace_back();
        batch.back().Name = name;
        batch.back().Listed = listed;
        if (batch.size() == BatchSize && !scan.TellBatch(batch))
            return;
    }
    scan.TellBatch(batch);
}

#include "core/NameLookups.h"

#include <system_error>
#include <utility>

namespace {

constexpr std::size_t SliceSize = 256;
// Fewer names than this are not worth a thread's start.
constexpr std::size_t SlicesBeforeThreads = 4;
// The listing waits beyond this many slices not yet looked up, so that the
// names held stay few whatever the folder's size.
constexpr std::size_t MostSlicesHeld = 64;

} // namespace

TNameLookups::TNameLookups(const Disk::TListing& listing, unsigned threads)
    : FListing(listing), FThreads(threads)
{
    FFilling.reserve(SliceSize);
}

TNameLookups::~TNameLookups()
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FWork.notify_all();
    for (std::thread& worker : FWorkers)
        worker.join();
}

bool TNameLookups::Add(const char* name, Disk::TKind listed, bool wanted)
{
    FFilling.emplace_back();
    TListedName& added = FFilling.back();
    added.Name = name;
    added.Listed = listed;
    added.Wanted = wanted;
    if (FFilling.size() < SliceSize)
        return false;
    Give();
    return true;
}

void TNameLookups::Finish()
{
    if (!FFilling.empty())
        Give();
}

void TNameLookups::Give()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FSlices.push_back(TSlice{std::move(FFilling), false, false});
    FWaiting.push_back(&FSlices.back());
    FFilling = {};
    FFilling.reserve(SliceSize);
    if (++FGiven == SlicesBeforeThreads && FThreads > 1)
        StartThreads();
    if (!FWorkers.empty())
        FWork.notify_one();
    while (FSlices.size() > MostSlicesHeld && !FSlices.front().Done)
        if (!Help(lock))
            FDone.wait(lock);
}

// The caller's thread goes on listing: threads - 1 of them look up.
void TNameLookups::StartThreads()
{
    try {
        while (FWorkers.size() + 1 < FThreads)
            FWorkers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads, then, or none: the caller looks up the rest.
    }
}

void TNameLookups::Work()
{
    // A handle of its own shares no count of uses with the other threads.
    Disk::THandle folder;
    const bool own = FListing.OpenAgain(folder).Ok();
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FWork.wait(lock, [this] { return FStopping || !FWaiting.empty(); });
        if (FStopping)
            return;
        TSlice& slice = *FWaiting.front();
        FWaiting.pop_front();
        slice.Taken = true;
        lock.unlock();
        LookUp(slice.Names, own ? &folder : nullptr);
        lock.lock();
        slice.Done = true;
        FDone.notify_one();
    }
}

bool TNameLookups::Help(std::unique_lock<std::mutex>& lock)
{
    if (FWaiting.empty())
        return false;
    TSlice& slice = *FWaiting.front();
    FWaiting.pop_front();
    slice.Taken = true;
    lock.unlock();
    LookUp(slice.Names, nullptr);
    lock.lock();
    slice.Done = true;
    return true;
}

void TNameLookups::LookUp(std::vector<TListedName>& names, const Disk::THandle* folder) const
{
    for (TListedName& name : names)
        if (name.Wanted)
            name.Found = folder != nullptr ? Disk::StatAt(*folder, name.Name, true, name.Entry)
                                           : FListing.Stat(name.Name.c_str(), name.Entry);
}

bool TNameLookups::Take(std::vector<TListedName>& slice, bool wait)
{
    std::unique_lock<std::mutex> lock(FMutex);
    if (FSlices.empty())
        return false;
    if (!wait && !FSlices.front().Done)
        return false;
    while (!FSlices.front().Done)
        if (!Help(lock))
            FDone.wait(lock);
    slice = std::move(FSlices.front().Names);
    FSlices.pop_front();
    return true;
}

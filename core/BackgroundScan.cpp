/*
 * Lists a folder on a detached thread and hands the rows over in batches. The thread appends each
 * row to TShared under the lock, and TakeInto swaps the whole batch out, then deals it to the
 * caller in slices without locking. Over is set last, under the same lock, so whoever sees it set
 * also finds the last rows and the final Other. The destructor only raises Stop; the shared state
 * lives until both sides have let go.
 */
#include "core/BackgroundScan.h"

#include "core/FolderScan.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct TBackgroundScan::TShared {
    std::atomic<bool> Stop = false;
    std::atomic<std::uint64_t> Steps = 0;
    std::mutex Lock;
    // Under the lock.
    std::vector<TFileRow> Found;
    bool Over = false;
    TOtherTypeFiles Other;
};

void TBackgroundScan::Scan(TShared& shared, const std::string& folder, TImageType type,
                           const TDateFormat& dateFormat)
{
    const auto step = [&shared] { shared.Steps.fetch_add(1, std::memory_order_relaxed); };
    const TScanHooks hooks{.PumpEvents =
                               [&shared, step] {
                                   step();
                                   return !shared.Stop.load(std::memory_order_relaxed);
                               },
                           .Passed = step,
                           .DateFormat = dateFormat};
    bool anyFound = false;
    ListFolder(
        folder, type,
        [&](const char* name, std::int64_t size, const Disk::TTime& accessed) {
            // Built before the lock is taken, so that TakeInto never waits for a row being made.
            TFileRow row = SourceRow(folder, name, size, accessed, dateFormat);
            anyFound = true;
            const std::lock_guard held(shared.Lock);
            shared.Found.push_back(std::move(row));
        },
        hooks);
    // An empty list says which type would find files; the window needs the
    // folder listed again for that, and so off its own thread too.
    TOtherTypeFiles other;
    if (!anyFound && !shared.Stop)
        other = OtherTypeFiles(folder, type, hooks);
    const std::lock_guard held(shared.Lock);
    shared.Other = other;
    shared.Over = true;
}

TBackgroundScan::TBackgroundScan(const std::string& folder, TImageType type, TDateFormat dateFormat)
    : FShared(std::make_shared<TShared>())
{
    std::thread([shared = FShared, folder, type, dateFormat = std::move(dateFormat)] {
        shared->Steps.fetch_add(1, std::memory_order_relaxed);
        Scan(*shared, folder, type, dateFormat);
    }).detach();
}

TBackgroundScan::~TBackgroundScan()
{
    // No join: a thread stuck in a folder call would hold up the caller here.
    FShared->Stop = true;
}

bool TBackgroundScan::TakeInto(TRowList& target, std::size_t most)
{
    bool over = false;
    // Over is read only together with a refill. With 25 rows found, the scan over and most at 10,
    // the calls add 10, 10 and 5 rows and return false; the fourth finds nothing new and returns
    // true.
    if (FNext == FTaken.size()) {
        FTaken.clear();
        FNext = 0;
        const std::lock_guard held(FShared->Lock);
        FTaken.swap(FShared->Found);
        over = FShared->Over;
    }
    const std::size_t end = FNext + std::min(most, FTaken.size() - FNext);
    for (; FNext < end; ++FNext)
        target.Add(std::move(FTaken[FNext]));
    return over && FNext == FTaken.size();
}

std::uint64_t TBackgroundScan::Steps() const
{
    return FShared->Steps.load(std::memory_order_relaxed);
}

TOtherTypeFiles TBackgroundScan::OtherType() const
{
    const std::lock_guard held(FShared->Lock);
    return FShared->Other;
}

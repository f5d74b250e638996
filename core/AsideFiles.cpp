#include "core/AsideFiles.h"

#include "core/OutputNames.h"

#include <chrono>
#include <system_error>

namespace {

// Enough to keep the kernel busy freeing blocks; more only wait on each other.
constexpr std::size_t MostRemovers = 8;
// Removals that take this long on average keep the run waiting on the disk;
// a few are timed first, so that one that waited on something else does not
// decide.
constexpr auto SlowRemoval = std::chrono::microseconds(100);
constexpr std::size_t TimedRemovals = 4;

} // namespace

TAsideFiles::TAsideFiles(const Disk::THandle& folder)
    : FFolder(folder), FAsideName(std::string(AsidePrefix) + Disk::ProcessTag())
{
}

TAsideFiles::~TAsideFiles()
{
    Finish();
}

void TAsideFiles::Finish()
{
    Begin();
    {
        const std::lock_guard lock(FMutex);
        FEnding = true;
    }
    FWake.notify_all();
    for (std::thread& remover : FRemovers)
        remover.join();
    FRemovers.clear();
    FEnding = false;
    if (FAside.IsOpen()) {
        FAside.Close();
        Disk::RemoveFolderAt(FFolder, FAsideName);
    }
}

Disk::TStatus TAsideFiles::SetAside(const std::string& name)
{
    if (const Disk::TStatus opened = OpenAside(); !opened.Ok())
        return opened;
    const std::string aside = std::to_string(++FMoved);
    if (const Disk::TStatus moved = Disk::MoveToFreeAt(FFolder, name, FAside, aside); !moved.Ok())
        return moved;
    bool idle = false;
    {
        const std::lock_guard lock(FMutex);
        FQueue.push_back(aside);
        idle = FIdle > 0;
    }
    // A remover that is busy takes the next name without being woken.
    if (idle)
        FWake.notify_one();
    if (FBegun)
        AddRemover();
    return Disk::TStatus();
}

Disk::TStatus TAsideFiles::Remove(const std::string& name)
{
    if (FSlow)
        return SetAside(name);
    const auto start = std::chrono::steady_clock::now();
    const Disk::TStatus removed = Disk::RemoveAt(FFolder, name);
    FRemovalTime += std::chrono::steady_clock::now() - start;
    ++FRemoved;
    FSlow = FRemoved >= TimedRemovals && FRemovalTime > SlowRemoval * FRemoved;
    return removed;
}

Disk::TStatus TAsideFiles::OpenAside()
{
    if (FAside.IsOpen())
        return Disk::TStatus();
    if (const Disk::TStatus created = Disk::CreateFolderAt(FFolder, FAsideName); !created.Ok())
        return created;
    return Disk::OpenFolderAt(FFolder, FAsideName, FAside);
}

void TAsideFiles::Begin()
{
    if (FBegun)
        return;
    FBegun = true;
    std::size_t queued = 0;
    {
        const std::lock_guard lock(FMutex);
        queued = FQueue.size();
    }
    for (std::size_t i = 0; i < queued; ++i)
        AddRemover();
}

void TAsideFiles::RemoveLeftover(const std::string& name)
{
    Disk::THandle leftover;
    if (!Disk::OpenFolderAt(FFolder, name, leftover).Ok()) {
        Disk::RemoveAt(FFolder, name);
        return;
    }
    {
        Disk::TListing listing;
        if (listing.Open(leftover).Ok()) {
            const char* entry = nullptr;
            Disk::TKind kind = Disk::TKind::Unknown;
            while (listing.Next(entry, kind))
                if (std::string_view(entry) != "." && std::string_view(entry) != "..")
                    Disk::RemoveAt(leftover, entry);
        }
    }
    // Let go first: some systems keep an open folder from being removed.
    leftover.Close();
    Disk::RemoveFolderAt(FFolder, name);
}

void TAsideFiles::AddRemover()
{
    if (FRemovers.size() >= MostRemovers)
        return;
    try {
        FRemovers.emplace_back([this] { Work(true); });
    } catch (const std::system_error&) {
        // Without threads the removals are done here and now.
        if (FRemovers.empty())
            Work(false);
    }
}

void TAsideFiles::Work(bool waitForMore)
{
    std::unique_lock lock(FMutex);
    for (;;) {
        if (waitForMore && FQueue.empty() && !FEnding) {
            ++FIdle;
            FWake.wait(lock, [this] { return FEnding || !FQueue.empty(); });
            --FIdle;
        }
        if (FQueue.empty())
            return;
        const std::string name = std::move(FQueue.front());
        FQueue.pop_front();
        lock.unlock();
        // A file that cannot be removed stays aside, and the next run tries
        // again.
        Disk::RemoveAt(FAside, name);
        lock.lock();
    }
}

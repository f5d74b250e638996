#include "AsideFiles.h"

#include "OutputNames.h"

#include <system_error>

namespace {

// Enough to keep the kernel busy freeing blocks; more only wait on each other.
constexpr std::size_t MostRemovers = 8;

} // namespace

TAsideFiles::TAsideFiles(const Disk::THandle& folder)
    : FFolder(folder), FTag(std::string(AsidePrefix) + Disk::ProcessTag() + "-")
{
}

TAsideFiles::~TAsideFiles()
{
    {
        const std::lock_guard lock(FMutex);
        FEnding = true;
    }
    FWake.notify_all();
    for (std::thread& remover : FRemovers)
        remover.join();
}

Disk::TStatus TAsideFiles::SetAside(const std::string& name)
{
    for (;;) {
        const std::string aside = FTag + std::to_string(++FNamed);
        const Disk::TStatus renamed = Disk::RenameToFreeAt(FFolder, name, aside);
        // A name taken by a file of the user's is never replaced; the next
        // number is tried.
        if (renamed.Taken())
            continue;
        if (renamed.Ok())
            Remove(aside);
        return renamed;
    }
}

void TAsideFiles::Remove(const std::string& asideName)
{
    std::unique_lock lock(FMutex);
    FQueue.push_back(asideName);
    const bool wantsRemover = FRemovers.size() < MostRemovers;
    lock.unlock();
    FWake.notify_one();
    if (!wantsRemover)
        return;
    try {
        FRemovers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Without a thread of its own the removal waits for the threads
        // there are, or for the end.
        if (FRemovers.empty()) {
            lock.lock();
            FQueue.pop_back();
            lock.unlock();
            Disk::RemoveAt(FFolder, asideName);
        }
    }
}

void TAsideFiles::Work()
{
    std::unique_lock lock(FMutex);
    for (;;) {
        FWake.wait(lock, [this] { return FEnding || !FQueue.empty(); });
        if (FQueue.empty())
            return;
        const std::string name = std::move(FQueue.front());
        FQueue.pop_front();
        lock.unlock();
        // A file that cannot be removed stays under its aside name, and the
        // next run tries again.
        Disk::RemoveAt(FFolder, name);
        lock.lock();
    }
}

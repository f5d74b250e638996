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
    Begin();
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
    {
        const std::lock_guard lock(FMutex);
        FQueue.push_back(asideName);
    }
    FWake.notify_one();
    if (FBegun)
        AddRemover();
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
        if (waitForMore)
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

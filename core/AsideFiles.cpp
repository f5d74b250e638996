#include "core/AsideFiles.h"

#include "core/OutputNames.h"

#include <chrono>
#include <string_view>
#include <system_error>

namespace {

// Enough to keep the kernel busy freeing blocks; more only wait on each other.
constexpr std::size_t MostRemovers = 8;
// Removals that take this long on average keep the run waiting on the disk;
// a few are timed first, so that one that waited on something else does not
// decide.
constexpr auto SlowRemoval = std::chrono::microseconds(100);
constexpr std::size_t TimedRemovals = 4;

// Made first in every folder of old files, so that a later run knows the
// folder for one of this program's.
constexpr const char* AsideMark = "glimpak-set-aside";

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The names files get in the folder: 1, 2, 3...
bool IsAsideFileName(std::string_view name)
{
    return AllDigits(name) && name.front() != '0';
}

// The prefix, then the process tag of the run that made it.
bool IsAsideFolderName(std::string_view name)
{
    return name.starts_with(AsidePrefix) && AllDigits(name.substr(AsidePrefix.size()));
}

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
    while (!FHeld.empty())
        Release(FHeld.begin()->first);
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
    if (!FAside.IsOpen())
        return;
    Disk::RemoveAt(FAside, AsideMark);
    FAside.Close();
    if (Disk::RemoveFolderAt(FFolder, FAsideName).Ok())
        return;
    // A file still in it (another program holds it open on Windows, or it
    // could not be removed): marked again, so that the next run removes it.
    Disk::THandle folder;
    Disk::THandle mark;
    if (Disk::OpenFolderAt(FFolder, FAsideName, folder).Ok())
        Disk::CreateAt(folder, AsideMark, mark);
}

Disk::TStatus TAsideFiles::SetAside(const std::string& name)
{
    std::string aside;
    if (const Disk::TStatus moved = MoveAside(name, aside); !moved.Ok())
        return moved;
    Queue(aside);
    return Disk::TStatus();
}

Disk::TStatus TAsideFiles::Hold(const std::string& name)
{
    std::string aside;
    if (const Disk::TStatus moved = MoveAside(name, aside); !moved.Ok())
        return moved;
    FHeld[name] = aside;
    return Disk::TStatus();
}

bool TAsideFiles::PutBack(const std::string& name)
{
    const auto held = FHeld.find(name);
    if (held == FHeld.end() || !Disk::MoveToFreeAt(FAside, held->second, FFolder, name).Ok())
        return false;
    FHeld.erase(held);
    return true;
}

void TAsideFiles::Release(const std::string& name)
{
    if (const auto held = FHeld.find(name); held != FHeld.end()) {
        Queue(held->second);
        FHeld.erase(held);
    }
}

Disk::TStatus TAsideFiles::MoveAside(const std::string& name, std::string& aside)
{
    if (const Disk::TStatus opened = OpenAside(); !opened.Ok())
        return opened;
    aside = std::to_string(++FMoved);
    return Disk::MoveToFreeAt(FFolder, name, FAside, aside);
}

void TAsideFiles::Queue(const std::string& aside)
{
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
}

Disk::TStatus TAsideFiles::Remove(const std::string& name)
{
    // Where a removed file can keep its name, it moves aside, which frees
    // the name, and is removed from there.
    if (FSlow || !Disk::RemovalFreesTheName())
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
    // One that an earlier Finish of this run could not remove (a file in it
    // was still open) is the run's own still.
    if (const Disk::TStatus created = Disk::CreateFolderAt(FFolder, FAsideName);
        !created.Ok() && !created.Taken()) {
        // Some drivers (fusefat, on a full disk) make the folder and still
        // fail: none of the run's own is left behind empty.
        Disk::RemoveFolderAt(FFolder, FAsideName);
        return created;
    }
    Disk::THandle folder;
    Disk::THandle mark;
    Disk::TStatus opened = Disk::OpenFolderAt(FFolder, FAsideName, folder);
    if (opened.Ok())
        opened = Disk::CreateAt(folder, AsideMark, mark);
    if (opened.Ok())
        opened = mark.Close();
    else if (opened.Taken())
        opened = Disk::TStatus();
    if (!opened.Ok()) {
        if (folder.IsOpen())
            Disk::RemoveAt(folder, AsideMark);
        folder.Close();
        Disk::RemoveFolderAt(FFolder, FAsideName);
        return opened;
    }
    FAside = std::move(folder);
    return Disk::TStatus();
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
    // Only a folder of this program's own, marked as it was made, with the
    // numbered files moved into it: anything else under such a name is the
    // user's, however like it its name is.
    if (!IsAsideFolderName(name))
        return;
    Disk::THandle leftover;
    Disk::TEntry mark;
    if (!Disk::OpenFolderAt(FFolder, name, leftover).Ok() ||
        !Disk::StatAt(leftover, AsideMark, false, mark).Ok() || mark.Kind != Disk::TKind::File)
        return;
    {
        Disk::TListing listing;
        if (listing.Open(leftover).Ok()) {
            const char* entry = nullptr;
            Disk::TKind kind = Disk::TKind::Unknown;
            while (listing.Next(entry, kind))
                if (IsAsideFileName(entry))
                    Disk::RemoveAt(leftover, entry);
        }
    }
    Disk::RemoveAt(leftover, AsideMark);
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

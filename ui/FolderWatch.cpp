#include "ui/FolderWatch.h"

#include "ui/Bytes.h"
#include "core/Disk.h"
#include "core/Path.h"

#include <algorithm>

namespace {

// Changes come in bursts (a file copied in is created, written, closed):
// they are told once the folder has been quiet this long.
constexpr qint64 GatherMs = 100;

bool FolderAt(const std::string& path, std::pair<std::uint64_t, std::uint64_t>& id)
{
    Disk::TEntry entry;
    if (!Disk::Stat(path, true, entry).Ok() || entry.Kind != Disk::TKind::Folder)
        return false;
    id = {entry.Id.Device, entry.Id.Inode};
    return true;
}

} // namespace

TFolderWatch::TFolderWatch(QObject* parent) : QObject(parent)
{
    FTimer.setSingleShot(true);
    FLookTimer.setInterval(IntervalMs);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFolderWatch::FolderChanged);
    connect(&FTimer, &QTimer::timeout, this, &TFolderWatch::Tell);
    connect(&FLookTimer, &QTimer::timeout, this, &TFolderWatch::LookForFolder);
}

bool TFolderWatch::Watch(const std::string& folder)
{
    std::pair<std::uint64_t, std::uint64_t> id;
    const bool there = FolderAt(folder, id);
    const QString path = FromBytes(folder);
    if (folder != FFolder)
        FTimer.stop();
    if (there && folder == FFolder && id == FWatched && FWatcher.directories().contains(path))
        return true;
    StopWatching();
    FFolder = folder;
    if (!there) {
        FLookTimer.start();
        return false;
    }
    FLookTimer.stop();
    FWatched = id;
    FWatcher.addPath(path);
    // A folder renamed away tells nothing itself; its parent does.
    FParent = FolderPart(folder);
    if (!FParent.empty() && FParent != folder)
        FWatcher.addPath(FromBytes(FParent));
    return true;
}

void TFolderWatch::FolderChanged(const QString& path)
{
    if (path != FromBytes(FParent)) {
        Noticed();
        return;
    }
    // Of the parent's changes, only those that take the folder from its path.
    std::pair<std::uint64_t, std::uint64_t> id;
    if (!FolderAt(FFolder, id) || id != FWatched)
        Noticed();
}

void TFolderWatch::StopWatching()
{
    if (!FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.directories());
    FWatched = {};
    FParent.clear();
}

void TFolderWatch::LookForFolder()
{
    std::pair<std::uint64_t, std::uint64_t> id;
    if (!FolderAt(FFolder, id))
        return;
    FLookTimer.stop();
    Noticed();
}

void TFolderWatch::Later()
{
    FTimer.start(IntervalMs);
}

void TFolderWatch::Noticed()
{
    if (!FFirstUntold.isValid())
        FFirstUntold.start();
    // Quiet for a moment, yet told no later than a second after the first
    // change untold, and no sooner than a second after the last telling.
    const qint64 sinceTold = FSinceTold.isValid() ? FSinceTold.elapsed() : IntervalMs;
    const qint64 quiet = std::min(GatherMs, IntervalMs - FFirstUntold.elapsed());
    const qint64 wait = std::max({qint64{0}, quiet, IntervalMs - sinceTold});
    if (FTimer.isActive() && FTimer.remainingTime() > wait)
        return;
    FTimer.start(static_cast<int>(wait));
}

void TFolderWatch::Tell()
{
    FFirstUntold.invalidate();
    emit Changed();
    // From the end of what the telling set off, a rescan most often.
    FSinceTold.start();
}

#include "ui/FolderWatch.h"

#include "ui/Bytes.h"

#include <algorithm>

namespace {

// Changes come in bursts (a file copied in is created, written, closed):
// they are gathered for this long before they are told.
constexpr qint64 GatherMs = 100;

} // namespace

TFolderWatch::TFolderWatch(QObject* parent) : QObject(parent)
{
    FTimer.setSingleShot(true);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFolderWatch::Noticed);
    connect(&FTimer, &QTimer::timeout, this, &TFolderWatch::Tell);
}

void TFolderWatch::Watch(const std::string& folder)
{
    const QString path = FromBytes(folder);
    if (FWatcher.directories() == QStringList{path})
        return;
    if (!FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.directories());
    FTimer.stop();
    FWatcher.addPath(path);
}

void TFolderWatch::Later()
{
    FTimer.start(IntervalMs);
}

void TFolderWatch::Noticed()
{
    if (FTimer.isActive())
        return;
    const qint64 sinceTold = FSinceTold.isValid() ? FSinceTold.elapsed() : IntervalMs;
    FTimer.start(static_cast<int>(std::max(GatherMs, IntervalMs - sinceTold)));
}

void TFolderWatch::Tell()
{
    emit Changed();
    // From the end of what the telling set off, a rescan most often.
    FSinceTold.start();
}

#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>
#include <utility>

// Tells when the watched folder changes, its files coming, going or
// changing, at most once a second however busy the folder: a rescan of a
// folder of a million files is a second's work, so the changes that come
// meanwhile are told once, a second after the last telling. A burst of
// changes is told once, when the folder has been quiet a moment.
//
// The folder watched is the one at the path: removed and made again,
// renamed away, or replaced by a link, the path is watched afresh; while it
// holds no folder it is looked for once a second, and told of when it comes
// back.
class TFolderWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int IntervalMs = 1000;

    explicit TFolderWatch(QObject* parent = nullptr);

    // Returns whether the path holds a folder now.
    bool Watch(const std::string& folder);
    // The change told could not be acted on now: told again in a second.
    void Later();

signals:
    void Changed();

private:
    void FolderChanged(const QString& path);
    void Noticed();
    void Tell();
    void LookForFolder();
    void StopWatching();

    QFileSystemWatcher FWatcher;
    QTimer FTimer;
    QTimer FLookTimer;
    QElapsedTimer FSinceTold;
    QElapsedTimer FFirstUntold;
    std::string FFolder;
    std::string FParent;
    // The watched folder's volume and number on it.
    std::pair<std::uint64_t, std::uint64_t> FWatched;
};

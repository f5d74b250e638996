#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <string>

// Tells when the watched folder changes, its files coming, going or
// changing, at most once a second however busy the folder: a rescan of a
// folder of a million files is a second's work, so the changes that come
// meanwhile are told once, a second after the last telling.
class TFolderWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int IntervalMs = 1000;

    explicit TFolderWatch(QObject* parent = nullptr);

    void Watch(const std::string& folder);
    // The change told could not be acted on now: told again in a second.
    void Later();

signals:
    void Changed();

private:
    void Noticed();
    void Tell();

    QFileSystemWatcher FWatcher;
    QTimer FTimer;
    QElapsedTimer FSinceTold;
};

#pragma once

#include <QObject>

#include <memory>

namespace Disk {
class TSignalThread;
}

// Hears SIGTERM, SIGINT and SIGHUP on the window thread. The platform unit
// hears them on a thread of its own and this hands each over through the
// event loop, so that no window code ever runs inside a signal handler or
// off the window thread.
class TSignalWatch : public QObject {
    Q_OBJECT

public:
    explicit TSignalWatch(QObject* parent = nullptr);
    ~TSignalWatch() override;

signals:
    void Received(int signal);

private:
    std::unique_ptr<Disk::TSignalThread> FThread;
};

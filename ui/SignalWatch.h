#pragma once

#include <QObject>

class QSocketNotifier;

// Hears SIGTERM, SIGINT and SIGHUP on the window thread. The signal handler
// only writes the signal's number into a pipe; the event loop reads it there
// and reports it, so that no window code ever runs inside the handler.
class TSignalWatch : public QObject {
    Q_OBJECT

public:
    explicit TSignalWatch(QObject* parent = nullptr);
    ~TSignalWatch() override;

signals:
    void Received(int signal);

private:
    void ReadPipe();

    QSocketNotifier* FNotifier;
};

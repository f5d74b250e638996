#include "ui/SignalWatch.h"

#include "core/Disk.h"

#include <QMetaObject>

TSignalWatch::TSignalWatch(QObject* parent) : QObject(parent)
{
    FThread = std::make_unique<Disk::TSignalThread>([this](int signal) {
        QMetaObject::invokeMethod(
            this, [this, signal] { emit Received(signal); }, Qt::QueuedConnection);
    });
}

// The thread is ended before the object goes, so that nothing is handed to
// an object half destroyed.
TSignalWatch::~TSignalWatch()
{
    FThread.reset();
}

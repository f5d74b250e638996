/*
 * Watches two windows for state changes and passes a minimise or restore of one on to the other,
 * eventFilter choosing the direction and Follow doing the work.
 */
#include "ui/MinimiseTogether.h"

#include <QEvent>
#include <QWidget>

TMinimiseTogether::TMinimiseTogether(QWidget& mainWindow, QWidget& inFront)
    : FMainWindow(mainWindow), FInFront(inFront)
{
    FMainWindow.installEventFilter(this);
    FInFront.installEventFilter(this);
}

bool TMinimiseTogether::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && FMainWindow.isVisible() && FInFront.isVisible()) {
        if (watched == &FMainWindow)
            Follow(FMainWindow, FInFront);
        else if (watched == &FInFront)
            Follow(FInFront, FMainWindow);
    }
    return QObject::eventFilter(watched, event);
}

void TMinimiseTogether::Follow(QWidget& changed, QWidget& other)
{
    // The change made to the other window comes back through the filter; it finds both alike and
    // ends here.
    if (changed.isMinimized() == other.isMinimized())
        return;
    if (changed.isMinimized()) {
        other.showMinimized();
        return;
    }
    // Clears the minimised bit alone, so a maximised window comes back maximised.
    other.setWindowState(other.windowState() & ~Qt::WindowMinimized);
    other.show();
    FInFront.raise();
}

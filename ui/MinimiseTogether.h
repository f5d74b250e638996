#pragma once

#include <QObject>

class QWidget;

// While both windows are up, they are minimised and brought back together:
// the user may put a long run out of sight, and a window manager that takes
// only one of them down leaves no window alone on the screen.
class TMinimiseTogether : public QObject {
    Q_OBJECT

public:
    // inFront is kept in front of mainWindow when they come back.
    TMinimiseTogether(QWidget& mainWindow, QWidget& inFront);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget& changed, QWidget& other);

    QWidget& FMainWindow;
    QWidget& FInFront;
};

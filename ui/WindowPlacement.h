#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a window goes on its screen: at the start centred, and never off
// the screen's available area; once the window manager has framed it, frame
// and all on that area, smaller if need be. On a screen too small for the
// window's size (or at a large scale) it starts as large as the area allows,
// with its top left in sight.
class TWindowPlacement {
public:
    TWindowPlacement(QWidget& window, QSize size);

    void PlaceOnScreen();
    // To be called as the window moves: acts once, on the first move after
    // the window manager framed it.
    void KeepFrameOnScreen();

private:
    // The place moved, not resized, so that it lies within the area as far
    // as it can, its top left in sight.
    static QRect Within(QRect place, const QRect& area);

    QWidget& FWindow;
    QSize FSize;
    bool FFrameKept = false;
};

/*
 * Fits a window to its screen's available area in two steps: centred by its own size, then
 * corrected once its frame can be measured. Both steps end in the same clamping.
 */
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

TWindowPlacement::TWindowPlacement(QWidget& window, QSize size) : FWindow(window), FSize(size) {}

void TWindowPlacement::PlaceOnScreen()
{
    const QScreen* display = FWindow.screen();
    if (display == nullptr)
        return;
    const QRect area = display->availableGeometry();
    const QSize fitting = FSize.boundedTo(area.size());
    FWindow.setMinimumSize(fitting);
    FWindow.resize(fitting);
    QRect place(QPoint(0, 0), FWindow.size());
    place.moveCenter(area.center());
    FWindow.move(Within(place, area).topLeft());
}

void TWindowPlacement::KeepFrameOnScreen()
{
    const QScreen* display = FWindow.screen();
    // Before it is framed, the frame is the window itself.
    if (FFrameKept || !FWindow.isVisible() || display == nullptr ||
        FWindow.frameGeometry() == FWindow.geometry())
        return;
    // Set before the resize and move below, since moving the window can lead back here.
    FFrameKept = true;
    const QRect area = display->availableGeometry();
    const QRect frame = FWindow.frameGeometry();
    if (area.contains(frame))
        return;
    // A window of 800x600 in a frame of 810x640 has margins of 10x40, so an 800x600 area leaves it
    // 790x560.
    const QSize margins = frame.size() - FWindow.size();
    const QSize fitting = FWindow.size().boundedTo(area.size() - margins);
    // The old minimum would otherwise hold the resize above the fitting size.
    FWindow.setMinimumSize(FWindow.minimumSize().boundedTo(fitting));
    FWindow.resize(fitting);
    // A window's place is its frame's.
    FWindow.move(Within(QRect(frame.topLeft(), fitting + margins), area).topLeft());
}

QRect TWindowPlacement::Within(QRect place, const QRect& area)
{
    // Left and top come last so that they win when the place is larger than the area.
    place.moveRight(std::min(place.right(), area.right()));
    place.moveBottom(std::min(place.bottom(), area.bottom()));
    place.moveLeft(std::max(place.left(), area.left()));
    place.moveTop(std::max(place.top(), area.top()));
    return place;
}

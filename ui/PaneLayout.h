#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// The main window's layout beyond 640 x 480: the controls keep the places
// they have at that size, and the room a larger window adds goes to the
// lists and folder lists. The extra height is shared between the two panes;
// what lies below the source pane moves down with it, and the file lists
// take the extra width.
class TPaneLayout {
public:
    enum TPart {
        Fixed,      // the top banner and what sits on it
        SourcePane, // grows with the source pane's share of the height
        Between,    // the middle banner and what sits on it: moves down
        OutputPane, // moves down, and grows with the output pane's share
    };

    void Add(QWidget* control, TPart part, bool growsWide = false);
    // Lays the controls out for a window that much larger than 640 x 480
    // (smaller, on a screen too small for it: the panes are shorter).
    void Apply(QSize extra) const;

private:
    struct TPlaced {
        QWidget* Control;
        QRect Base;
        TPart Part;
        bool GrowsWide;
    };
    std::vector<TPlaced> FPlaced;
};

/*
 * Records each control's geometry as it stands when added and lays the controls out from those
 * records, so repeated calls of Apply do not add up.
 */
#include "ui/PaneLayout.h"

#include <QWidget>

void TPaneLayout::Add(QWidget* control, TPart part, bool growsWide)
{
    FPlaced.push_back({control, control->geometry(), part, growsWide});
}

void TPaneLayout::Apply(QSize extra) const
{
    const int sourceShare = extra.height() / 2;
    // Takes the odd pixel, so that the shares sum to the extra height: 101 gives 50 and 51.
    const int outputShare = extra.height() - sourceShare;
    for (const TPlaced& placed : FPlaced) {
        QRect place = placed.Base;
        if (placed.GrowsWide)
            place.setWidth(place.width() + extra.width());
        switch (placed.Part) {
        case Fixed:
            break;
        case SourcePane:
            place.setHeight(place.height() + sourceShare);
            break;
        case Between:
            place.translate(0, sourceShare);
            break;
        case OutputPane:
            place.translate(0, sourceShare);
            place.setHeight(place.height() + outputShare);
            break;
        }
        placed.Control->setGeometry(place);
    }
}

#include "HeaderStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionHeader>

THeaderStyle::THeaderStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

void THeaderStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_HeaderLabel || header == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A cell's text sits this far inside its column (the item views' rule);
    // the label rectangle is already inside the header's own margin.
    const int cellMargin = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int extra = qMax(0, cellMargin - pixelMetric(PM_HeaderMargin, option, widget));
    QStyleOptionHeader padded = *header;
    padded.rect.adjust(extra, 0, -extra, 0);
    QProxyStyle::drawControl(element, &padded, painter, widget);
}

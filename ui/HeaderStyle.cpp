#include "ui/HeaderStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionHeader>

THeaderStyle::THeaderStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void THeaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_HeaderLabel || header == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A cell's text sits this far inside its cell (the item views' rule);
    // the heading gets it inside the section's frame, whose margin the label
    // rectangle already leaves, so that the divider does not join two
    // headings into one word.
    const int extra = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
    QStyleOptionHeader padded = *header;
    padded.rect.adjust(extra, 0, -extra, 0);
    QProxyStyle::drawControl(element, &padded, painter, widget);
}

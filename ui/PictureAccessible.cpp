/*
 * Presents a picture to assistive tools as a button whose press action runs the same Click as the
 * keyboard does.
 */
#include "ui/PictureAccessible.h"

#include "ui/Picture.h"

TPictureAccessible::TPictureAccessible(TPicture* picture) : QAccessibleWidget(picture, QAccessible::Button) {}

QStringList TPictureAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void TPictureAccessible::doAction(const QString& actionName)
{
    auto* picture = static_cast<TPicture*>(widget());
    // A withdrawn command is a hidden picture, which no press reaches.
    if (actionName == pressAction() && picture->isVisible())
        picture->Click();
    else
        QAccessibleWidget::doAction(actionName);
}

QAccessible::State TPictureAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Follows the focus policy, so a display-only picture, which has NoFocus, is not reported as
    // focusable.
    state.focusable = widget()->focusPolicy() != Qt::NoFocus;
    return state;
}

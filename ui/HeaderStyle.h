#pragma once

#include <QProxyStyle>

// The look of the lists' column headers: the application's style, with the
// same inner padding as the cells beneath, so that a right-aligned heading
// and the left-aligned one beside it do not run together.
class THeaderStyle : public QProxyStyle {
public:
    THeaderStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

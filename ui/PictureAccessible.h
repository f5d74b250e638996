#pragma once

#include <QAccessibleWidget>

class TPicture;

// A picture button as a screen reader sees it: a push button with its name,
// which it presses as a click does.
class TPictureAccessible : public QAccessibleWidget {
public:
    explicit TPictureAccessible(TPicture* picture);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QAccessible::State state() const override;
};

#pragma once

#include <QAccessibleWidget>

// A window as a screen reader sees it: a frame whose children are the
// controls the user can reach. Banners, lit looks and whatever is hidden,
// such as the picture buttons not offered at the moment, are left out, as
// they are for the mouse.
class TFormAccessible : public QAccessibleWidget {
public:
    TFormAccessible(QWidget* form, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> Reachable() const;
};

// Makes the program's own controls known to the accessibility layer.
void InstallAccessibleFactory();

/*
 * Gives Qt's accessibility layer its view of the program's windows and pictures. Once installed,
 * the factory is asked by class name and wraps the object in a matching interface; a form's
 * interface then works out its children from the widgets that can be reached at that moment.
 */
#include "ui/FormAccessible.h"

#include "ui/Picture.h"
#include "ui/PictureAccessible.h"

#include <QFocusFrame>

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TPicture"))
        return new TPictureAccessible(static_cast<TPicture*>(object));
    if (className == QLatin1String("TVantrel_Form"))
        return new TFormAccessible(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("TProgress_Form"))
        return new TFormAccessible(static_cast<QWidget*>(object), QAccessible::Dialog);
    // Null passes the class on, so that other factories or Qt's own interfaces can serve it.
    return nullptr;
}

// What is hidden is out of reach, as are the pictures that only show.
bool Reachable(const QWidget* child)
{
    const auto* picture = qobject_cast<const TPicture*>(child);
    // isHidden, unlike !isVisible, does not count a child as hidden merely because its window is
    // not shown yet.
    return !child->isHidden() && !child->isWindow() && qobject_cast<const QFocusFrame*>(child) == nullptr &&
           (picture == nullptr || !picture->IsDisplayOnly());
}

} // namespace

TFormAccessible::TFormAccessible(QWidget* form, QAccessible::Role role) : QAccessibleWidget(form, role) {}

// Worked out afresh on each call, so a picture that is shown or withdrawn shifts the indexes after
// it.
QList<QWidget*> TFormAccessible::Reachable() const
{
    QList<QWidget*> reachable;
    for (QObject* object : widget()->children())
        if (auto* child = qobject_cast<QWidget*>(object); child != nullptr && ::Reachable(child))
            reachable << child;
    return reachable;
}

int TFormAccessible::childCount() const
{
    return static_cast<int>(Reachable().size());
}

QAccessibleInterface* TFormAccessible::child(int index) const
{
    const QList<QWidget*> reachable = Reachable();
    if (index < 0 || index >= reachable.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(reachable[index]);
}

int TFormAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    // An object that is no widget casts to null, which is not in the list and gives -1.
    return static_cast<int>(Reachable().indexOf(qobject_cast<QWidget*>(child->object())));
}

void InstallAccessibleFactory()
{
    // A static is initialised once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

#include "Picture.h"

#include "Artwork.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

TPicture::TPicture(const QString& objectName, const QString& resource, QRect geometry,
                   QWidget* parent)
    : QWidget(parent), FResource(resource)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
}

void TPicture::SetDisplayOnly()
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPicture::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (FPixmap.isNull() || FPixmap.devicePixelRatio() != ratio)
        FPixmap = RenderArtwork(FResource, size(), ratio);
    QPainter(this).drawPixmap(0, 0, FPixmap);
}

void TPicture::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (FPressedButton != Qt::NoButton)
        return;
    FPressedButton = event->button();
    // Watching the whole application: the handler of the press may hide this
    // picture, and a hidden widget is not told about the release.
    qApp->installEventFilter(this);
    emit MouseDown();
}

void TPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // The release was already taken by eventFilter on its way here.
    event->accept();
}

bool TPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == FPressedButton) {
        FPressedButton = Qt::NoButton;
        qApp->removeEventFilter(this);
        // The command runs once the release has been delivered, not from
        // inside its delivery: it may run a whole packing run, or fail.
        QMetaObject::invokeMethod(this, &TPicture::MouseUp, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

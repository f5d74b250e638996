#include "ui/Picture.h"

#include "ui/Artwork.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPicture::TPicture(const QString& objectName, const QString& resource, QRect geometry, QWidget* parent)
    : QWidget(parent), FResource(resource), FArtSize(geometry.size())
{
    setObjectName(objectName);
    setGeometry(geometry);
    // In the tab order, as a push button is; a mouse click takes no focus.
    setFocusPolicy(Qt::TabFocus);
}

void TPicture::SetDisplayOnly()
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

bool TPicture::IsDisplayOnly() const
{
    return testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPicture::Click()
{
    // The press hides this picture for its lit look, which takes the focus
    // away; the keyboard finds it here again once the command is done.
    const bool focused = hasFocus();
    emit MouseDown();
    QMetaObject::invokeMethod(
        this,
        [this, focused] {
            emit MouseUp();
            if (focused && isVisible())
                setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void TPicture::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (FPixmap.isNull() || FPixmap.devicePixelRatio() != ratio)
        FPixmap = RenderArtwork(FResource, FArtSize, ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, FPixmap);
    if (width() > FArtSize.width()) {
        const QRectF edge(FPixmap.width() - 1, 0, 1, FPixmap.height());
        painter.drawPixmap(QRectF(FArtSize.width(), 0, width() - FArtSize.width(), FArtSize.height()),
                           FPixmap, edge);
    }
    if (hasFocus()) {
        // A dotted frame, as the keyboard's place on a button.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TPicture::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (!event->isAutoRepeat())
            Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPicture::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TPicture::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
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

#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture control: shows one piece of artwork at its own size (made
// wider, its right edge goes on to fill the width, as a banner's
// background does), and reports
// the press of any mouse button on it and the release that follows (just
// after the release has been delivered). The release belongs to the picture
// that saw the press, wherever the pointer is by then, and also when the
// press made the picture hide itself.
class TPicture : public QWidget {
    Q_OBJECT

public:
    TPicture(const QString& objectName, const QString& resource, QRect geometry, QWidget* parent);

    // A picture that only shows, like the banners and the lit looks: the
    // mouse goes through it to what lies beneath, and neither the keyboard
    // nor a screen reader stops at it.
    void SetDisplayOnly();
    bool IsDisplayOnly() const;
    // What a click does, for the keyboard and a screen reader's press: the
    // press now, the release once the caller is done.
    void Click();

signals:
    void MouseDown();
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FResource;
    // The artwork's own size, the picture's at first.
    QSize FArtSize;
    QPixmap FPixmap;
    Qt::MouseButton FPressedButton = Qt::NoButton;
};

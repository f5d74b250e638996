#include "ui/Artwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// The Korean captions painted into the banners, as lupdate finds them here;
// any other caption of a picture stays as it is drawn.
const char* const PaintedCaptions[] = {
    QT_TRANSLATE_NOOP("Artwork", "용량(kb)"),
    QT_TRANSLATE_NOOP("Artwork", "이미지타입"),
};

QString TranslatedCaption(const QString& caption)
{
    for (const char* painted : PaintedCaptions)
        if (caption == QString::fromUtf8(painted))
            return QCoreApplication::translate("Artwork", painted);
    return caption;
}

} // namespace

QByteArray TranslatedArtwork(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(file.readAll());
    // A caption is the plain text of a text element.
    static const QRegularExpression caption("(<text[^>]*>)([^<&]*)(</text>)");
    QString translated;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : caption.globalMatch(svg)) {
        translated += QStringView(svg).mid(done, match.capturedStart(2) - done);
        translated += TranslatedCaption(match.captured(2)).toHtmlEscaped();
        done = match.capturedEnd(2);
    }
    translated += QStringView(svg).mid(done);
    return translated.toUtf8();
}

QPixmap RenderArtwork(const QString& resource, QSize size, qreal devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(TranslatedArtwork(resource));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ArtworkIcon(const QString& resource, QSize size)
{
    QIcon icon;
    icon.addPixmap(RenderArtwork(resource, size, 1.0));
    icon.addPixmap(RenderArtwork(resource, size, 2.0));
    return icon;
}

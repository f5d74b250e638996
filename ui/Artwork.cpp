/*
 * Draws SVG resources into pixmaps at the screen's real resolution, and builds icons that carry a
 * normal and a double-density version.
 */
#include "ui/Artwork.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QPixmap RenderArtwork(const QString& resource, QSize size, qreal devicePixelRatio)
{
    // A size of 16 by 16 at ratio 2 gives 32 by 32 pixels; the ratio set at the end makes it
    // occupy 16 by 16 again.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show through wherever the drawing is
    // transparent.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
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

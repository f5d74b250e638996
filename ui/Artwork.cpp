#include "ui/Artwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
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
    const QStringView whole(svg);
    // A caption is the plain text of a text element: no markup, no entity.
    // Found by hand, since a regular expression's compiled matcher reads
    // past the end of the string, which memory checkers rightly report.
    QString translated;
    qsizetype done = 0;
    for (qsizetype start = svg.indexOf(u"<text"); start >= 0; start = svg.indexOf(u"<text", start + 1)) {
        const qsizetype open = svg.indexOf(u'>', start);
        const qsizetype close = open < 0 ? -1 : svg.indexOf(u'<', open + 1);
        if (close < 0)
            break;
        const QStringView text = whole.mid(open + 1, close - open - 1);
        if (text.contains(u'&') || !whole.mid(close).startsWith(u"</text>"))
            continue;
        translated += whole.mid(done, open + 1 - done);
        translated += TranslatedCaption(text.toString()).toHtmlEscaped();
        done = close;
    }
    translated += whole.mid(done);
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

#include "Thumbnail.h"

#include "Bytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

constexpr int Bound = 128;
// Beyond this many pixels a picture would hold up the window for a moment
// while it is decoded; a sprite sheet is far smaller.
constexpr qint64 MostPixels = 4096 * 4096;

} // namespace

QString ThumbnailHtml(const std::string& path)
{
    QImageReader reader(FromBytes(path));
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() > MostPixels)
        return {};
    // The reader scales while it decodes where the format allows it.
    if (size.isValid() && (size.width() > Bound || size.height() > Bound))
        reader.setScaledSize(size.scaled(Bound, Bound, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    if (picture.width() > Bound || picture.height() > Bound)
        picture = picture.scaled(Bound, Bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(encoded.toBase64()))
        .arg(picture.width())
        .arg(picture.height());
}

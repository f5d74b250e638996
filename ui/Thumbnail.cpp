#include "ui/Thumbnail.h"

#include "ui/Bytes.h"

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
    // A side never scales below a pixel: a 1 x 300 strip is 1 x 128.
    const auto fitted = [](QSize whole) {
        return whole.scaled(Bound, Bound, Qt::KeepAspectRatio).expandedTo({1, 1});
    };
    if (size.isValid() && (size.width() > Bound || size.height() > Bound))
        reader.setScaledSize(fitted(size));
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    if (picture.width() > Bound || picture.height() > Bound)
        picture = picture.scaled(fitted(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(encoded.toBase64()))
        .arg(picture.width())
        .arg(picture.height());
}

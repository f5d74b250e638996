#include "ui/Thumbnail.h"

#include "core/Error.h"
#include "core/Path.h"
#include "core/SourceFile.h"

#include <QBuffer>
#include <QImageReader>

namespace {

constexpr int Bound = 128;
// Beyond this many pixels, or this many bytes, a picture would hold up the
// reader for a while; a sprite sheet is far smaller.
constexpr qint64 MostPixels = 4096 * 4096;
constexpr std::int64_t MostBytes = 64 << 20;

QByteArray WholeFile(const std::string& folder, const std::string& name)
{
    TSourceFolders folders;
    Disk::TEntry entry;
    const Disk::THandle file = folders.Open(folder, name, JoinPath(folder, name), entry);
    if (entry.Size > MostBytes)
        return {};
    QByteArray bytes(static_cast<qsizetype>(entry.Size), Qt::Uninitialized);
    std::size_t filled = 0;
    while (filled < static_cast<std::size_t>(bytes.size())) {
        std::size_t got = 0;
        if (!Disk::Read(file, bytes.data() + filled, bytes.size() - filled, got).Ok() || got == 0)
            break;
        filled += got;
    }
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

} // namespace

QImage Thumbnail(const std::string& folder, const std::string& name)
{
    QByteArray bytes;
    try {
        bytes = WholeFile(folder, name);
    } catch (const TGlimpakError&) {
        return {};
    }
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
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
    if (!picture.isNull() && (picture.width() > Bound || picture.height() > Bound))
        picture = picture.scaled(fitted(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QString ThumbnailHtml(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(encoded.toBase64()))
        .arg(picture.width())
        .arg(picture.height());
}

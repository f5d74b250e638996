#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures are vector art compiled into the program; they are rendered
// for the pixel density at hand so that they stay sharp on scaled screens.
QPixmap RenderArtwork(const QString& resource, QSize size, qreal devicePixelRatio);

// The picture's SVG with its Korean captions in the window's language.
QByteArray TranslatedArtwork(const QString& resource);

// An icon of the given size with sharp renderings for 1x and 2x screens.
QIcon ArtworkIcon(const QString& resource, QSize size);

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures are vector art compiled into the program; they are rendered
// for the pixel density at hand so that they stay sharp on scaled screens.
QPixmap RenderArtwork(const QString& resource, QSize size, qreal devicePixelRatio);

// An icon of the given size with sharp renderings for 1x and 2x screens.
QIcon ArtworkIcon(const QString& resource, QSize size);

#pragma once

#include <QImage>
#include <QString>

#include <string>

// A picture file scaled down to fit 128 x 128 (a smaller one keeps its own
// size). Safe on any thread: the file is opened without waiting (a pipe in
// its place is no picture) and read only when it is a regular file. Null
// when the file cannot be read as a picture or is too large to decode at
// once.
QImage Thumbnail(const std::string& folder, const std::string& name);

// The picture as an image element that a rich-text tooltip shows.
QString ThumbnailHtml(const QImage& picture);

#pragma once

#include <QString>

#include <string>

// A picture file scaled down to fit 128 x 128 (a smaller one keeps its own
// size), as an image element that a rich-text tooltip shows. It is read only
// when asked for, so that listing a folder never decodes a picture; empty
// when the file cannot be read as a picture or is too large to decode at
// once.
QString ThumbnailHtml(const std::string& path);

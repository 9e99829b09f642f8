#pragma once

#include <QImage>
#include <QPixmap>

namespace qt {

// A picture compiled into the program as premultiplied ARGB pixels (tools/embed_artwork).
struct EmbeddedImage {
    const unsigned int* pixels;
    int width;
    int height;
};

// The picture, or on a screen of more than one device pixel per pixel its sharper twin drawn at twice
// the size, as a pixmap of that ratio. Nothing is decoded and no image plugin is loaded.
QPixmap ArtworkPixmap(const EmbeddedImage& normal, const EmbeddedImage& doubleDensity, qreal devicePixelRatio);

} // namespace qt

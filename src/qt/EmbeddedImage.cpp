#include "qt/EmbeddedImage.h"

namespace qt {

QPixmap ArtworkPixmap(const EmbeddedImage& normal, const EmbeddedImage& doubleDensity, qreal devicePixelRatio)
{
    const bool dense = devicePixelRatio > 1.0;
    const EmbeddedImage& chosen = dense ? doubleDensity : normal;
    // QImage only wraps the constant pixels; the pixmap takes its own copy.
    QImage image(reinterpret_cast<const uchar*>(chosen.pixels), chosen.width, chosen.height,
                 chosen.width * 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dense ? 2.0 : 1.0);
    return QPixmap::fromImage(image);
}

} // namespace qt

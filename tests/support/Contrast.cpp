/*
 * Turns pixel colours into WCAG luminances and scans regions of a picture for the contrast found
 * there. ContrastRatio is the measure behind the three contrast scans, which return a bare ratio
 * for the caller to hold against its own threshold. Parts of a region outside the picture are left
 * out.
 */
#include "Contrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace testsupport {
namespace {

// Undoes the sRGB curve, which is straight near black and a power above that: channel 10 (0.0392)
// takes the first branch, channel 11 (0.0431) the second.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) + 0.0722 * Linear(colour.blue());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter: 1 for equal colours,
    // 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CommonestColour(const QImage& image, const QRect& region)
{
    QHash<QRgb, int> counts;
    const QRect inside = region & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // Stays 0, which reads as black, when the region has no pixel in the picture. Between equal
    // counts the hash's order decides.
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    return QColor::fromRgb(commonest);
}

double StrongestContrast(const QImage& image, const QRect& region, const QColor& background)
{
    // 1 is the lowest ratio there is, and the answer for an empty region.
    double strongest = 1.0;
    const QRect inside = region & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, ContrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
    }
    return strongest;
}

double RingContrast(const QImage& image, const QRect& region, const QColor& background)
{
    // A 20 by 20 region at (10, 10) has its centre at (20, 20) and a radius of 10, so each ray is
    // sampled from 5 to 9.5 in half-pixel steps.
    const double centreX = region.left() + region.width() / 2.0;
    const double centreY = region.top() + region.height() / 2.0;
    const double radius = std::min(region.width(), region.height()) / 2.0;
    double weakest = 1e9;
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * M_PI / 4;
        double strongest = 1.0;
        for (double distance = radius / 2; distance < radius; distance += 0.5) {
            // floor, as a plain cast would pull -0.5 to pixel 0, inside the picture.
            const QPoint point(static_cast<int>(std::floor(centreX + distance * std::cos(angle))),
                               static_cast<int>(std::floor(centreY + distance * std::sin(angle))));
            if (image.rect().contains(point))
                strongest = std::max(strongest, ContrastRatio(QColor::fromRgb(image.pixel(point)), background));
        }
        // A ray wholly outside the picture counts as 1, no contrast.
        weakest = std::min(weakest, strongest);
    }
    return weakest;
}

double WeakestContrastOfChange(const QImage& before, const QImage& after, const QRect& region,
                               const QColor& background)
{
    double weakest = 0.0;
    bool any = false;
    const QRect inside = region & before.rect() & after.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            const double contrast = ContrastRatio(QColor::fromRgb(after.pixel(x, y)), background);
            // The first differing pixel sets the value; the initial 0 would win every min.
            weakest = any ? std::min(weakest, contrast) : contrast;
            any = true;
        }
    }
    return weakest;
}

} // namespace testsupport

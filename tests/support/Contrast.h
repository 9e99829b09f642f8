#pragma once

// Contrast as WCAG 2.1 measures it, read off pictures of the window: text needs 4.5:1 against what is
// behind it, what a user must see to operate a control (radio circles, focus marks) 3:1.

#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

double ContrastRatio(const QColor& a, const QColor& b);

// The colour most pixels of the region have: what is behind the text or the mark.
QColor CommonestColour(const QImage& image, const QRect& region);

// The highest contrast any pixel of the region has against `background`: the core of the text.
double StrongestContrast(const QImage& image, const QRect& region, const QColor& background);

// How well a ring (a radio button's circle) in `region` stands out from `background` all around: along
// each of eight rays from the region's centre, the strongest contrast of the ray's outer half, and of
// those the weakest. A circle shaded light on one side for a grey face fades there.
double RingContrast(const QImage& image, const QRect& region, const QColor& background);

// The lowest contrast against `background` of the pixels of the region that differ between `before`
// and `after` (a mark drawn in `after`); 0 when none differ.
double WeakestContrastOfChange(const QImage& before, const QImage& after, const QRect& region,
                               const QColor& background);

} // namespace testsupport

#pragma once

// Where things are drawn on a screenshot: a control's edges found by what differs from the background
// around it, and the height of text by its ink.

#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

// The smallest rectangle holding every pixel of `region` that differs from `background` (by more than
// antialiasing's faint fringe); empty when there is none.
QRect DrawnWithin(const QImage& image, const QRect& region, const QColor& background);

// The height of the text in `region`: from its highest to its lowest pixel that stands out from
// `background` as text does (3:1 or more).
int InkHeight(const QImage& image, const QRect& region, const QColor& background);

} // namespace testsupport

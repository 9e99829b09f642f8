/*
 * Both measures scan a region row by row, clipped to the image so that no pixel outside it is
 * read. They differ in what counts as drawn: a difference in one colour channel, which finds edges
 * too weak for text, or a contrast ratio.
 */
#include "ScreenMeasure.h"

#include "Contrast.h"

#include <cstdlib>

namespace testsupport {
namespace {

bool Differs(const QColor& a, const QColor& b)
{
    // One channel must differ by more than this: against 224, 200 still counts as background and
    // 199 does not.
    constexpr int kFringe = 24;
    return std::abs(a.red() - b.red()) > kFringe || std::abs(a.green() - b.green()) > kFringe
           || std::abs(a.blue() - b.blue()) > kFringe;
}

} // namespace

QRect DrawnWithin(const QImage& image, const QRect& region, const QColor& background)
{
    QRect drawn;
    const QRect inside = region & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (Differs(QColor::fromRgb(image.pixel(x, y)), background))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn;
}

int InkHeight(const QImage& image, const QRect& region, const QColor& background)
{
    int top = -1;
    int bottom = -1;
    const QRect inside = region & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (ContrastRatio(QColor::fromRgb(image.pixel(x, y)), background) >= 3.0) {
                if (top < 0)
                    top = y;
                // Moves down with each row that has ink: rows 10 to 19 give 10.
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace testsupport

/*
 * Builds a font by name and pixel height; the static initialiser registers the substitutes once,
 * on the first call, before the first font is made.
 */
#include "platform/WindowsFont.h"

namespace platform {

QFont MsSansSerif(int pixelHeight)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    Q_UNUSED(substituted);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace platform

#include "qt/WindowsFont.h"

#include "core/DesignedWindow.h"

#include <QFontDatabase>
#include <QStringList>

namespace qt {
namespace {

const QString kDesignedFamily = QString::fromLatin1(core::kFontFamily);
const QString kStandIn = QStringLiteral("Liberation Sans");

// Resolved once: asking for a family that is not installed costs a fallback search on every new size.
QString InstalledFamily()
{
    static const QString family = [] {
        // families() rather than hasFamily(): the latter asks fontconfig for aliases on every call.
        const QStringList installed = QFontDatabase::families();
        if (installed.contains(kDesignedFamily, Qt::CaseInsensitive))
            return kDesignedFamily;
        if (installed.contains(kStandIn, Qt::CaseInsensitive))
            return kStandIn;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace

QFont MsSansSerif(int pixelHeight)
{
    QFont font(InstalledFamily());
    font.setPixelSize(pixelHeight);
    return font;
}

QFont DefaultControlFont()
{
    return MsSansSerif(core::kWindowFontHeight);
}

} // namespace qt

#include "qt/KeysFromEachWindow.h"

#include "core/KeysPressedHere.h"

#include <QHash>
#include <QKeyEvent>

#include <utility>

namespace qt {
namespace {

// Sees each key event once, where the system delivers it to a window (before the window hands it to
// its focused control), and drops those the window did not take the press of.
class KeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The physical key where the system numbers it, so that Return and the keypad's Enter stay apart.
        const int id = key->nativeScanCode() ? static_cast<int>(key->nativeScanCode()) : key->key();
        auto window = m_windows.find(watched);
        if (window == m_windows.end()) {
            window = m_windows.insert(watched, {});
            connect(watched, &QObject::destroyed, this, [this, watched] { m_windows.remove(watched); });
        }
        if (event->type() == QEvent::KeyRelease) {
            window->lastRelease = {id, key->timestamp()};
            return !window->keys.up(id, key->isAutoRepeat());
        }
        // X's auto-repeat sends a release and a press of one time stamp; Qt says so only where it saw the
        // press already queued behind the release, which a busy program does not.
        const bool repeat = key->isAutoRepeat() || window->lastRelease == std::pair(id, key->timestamp());
        return !window->keys.down(id, repeat);
    }

private:
    struct WindowKeys {
        core::KeysPressedHere keys;
        std::pair<int, quint64> lastRelease{-1, 0}; // the key, and its time stamp
    };
    QHash<QObject*, WindowKeys> m_windows;
};

} // namespace

void ActOnKeysPressedInEachWindow(QObject& application)
{
    application.installEventFilter(new KeyFilter(&application));
}

} // namespace qt

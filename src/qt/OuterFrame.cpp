#include "qt/OuterFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qt {
namespace {

// Waits for the first sign of a frame around the window, then shrinks the client area by it and puts
// the frame where it belongs, once: a window manager may have moved a window that, unframed, seemed
// to stick out of the screen.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget& window, const QRect& outer)
        : QObject(&window)
        , m_window(window)
        , m_outer(outer)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (watched == &m_window && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            const QSize frame = m_window.frameGeometry().size() - m_window.geometry().size();
            if (!frame.isNull()) {
                m_window.removeEventFilter(this);
                m_window.resize(m_outer.size() - frame);
                m_window.move(m_outer.topLeft());
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    QRect m_outer;
};

} // namespace

QRect FitOuterFrame(const QRect& designed, const QRect& available)
{
    if (available.isEmpty())
        return designed;
    const QSize size = designed.size().boundedTo(available.size());
    const int left = std::clamp(designed.left(), available.left(), available.right() + 1 - size.width());
    const int top = std::clamp(designed.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

void PlaceOuterFrame(QWidget& window, const QRect& outer)
{
    const QScreen* screen = QGuiApplication::screenAt(outer.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect fitted = screen ? FitOuterFrame(outer, screen->availableGeometry()) : outer;
    window.move(fitted.topLeft());
    window.resize(fitted.size());
    new FrameWatcher(window, fitted);
}

} // namespace qt

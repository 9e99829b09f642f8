/*
 * Sets position and size at once, then leaves a FrameWatcher on the window to correct the size
 * when a frame appears. The watcher is a child of the window, so it goes with it if no frame ever
 * comes.
 */
#include "platform/OuterFrame.h"

#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

// Waits for the first sign of a frame around the window, then shrinks the client area by it, once.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget& window, QSize outerSize)
        : QObject(&window)
        , m_window(window)
        , m_outerSize(outerSize)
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
                // Removed before resize(), whose own Resize event could otherwise come back here
                // and be handled again.
                m_window.removeEventFilter(this);
                // An outer 400 by 300 with a frame of 8 by 30 leaves a client area of 392 by 270.
                m_window.resize(m_outerSize - frame);
                // Deferred, because this object is still running its own eventFilter.
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    QSize m_outerSize;
};

} // namespace

void PlaceOuterFrame(QWidget& window, const QRect& outer)
{
    window.move(outer.topLeft());
    window.resize(outer.size());
    new FrameWatcher(window, outer.size());
}

} // namespace platform

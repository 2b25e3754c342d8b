/*
 * Sets a window state and, for a visible window with a frame, runs a nested event loop until its
 * moves and resizes have stopped. The event filter goes in before the state is set, so that moves
 * and resizes sent during that call count too.
 */
#include "views/windowstatechange.h"

#include "views/windowgeometry.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Ends the loop once the watched window has moved or resized and then kept
// still for a while, or when the limit is reached.
class GeometrySettling final : public QObject
{
public:
    explicit GeometrySettling(QWidget &window)
        : m_window(window)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(60ms);
        // This timer first starts with a move or resize, and each further one restarts its 60 ms.
        // A change that brings neither ends at the 500 ms limit.
        connect(&m_quiet, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        QTimer::singleShot(500ms, &m_loop, &QEventLoop::quit);
        m_window.installEventFilter(this);
    }

    // Timers and other events still run in here, so other code may act on the window before this
    // returns.
    void wait() { m_loop.exec(QEventLoop::ExcludeUserInputEvents); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            m_quiet.start();
        return false;
    }

private:
    QWidget &m_window;
    QEventLoop m_loop;
    QTimer m_quiet;
};

} // namespace

void changeWindowState(QWidget &window, Qt::WindowStates state)
{
    if (window.windowState() == state)
        return;
    const bool managed = window.isVisible() && !windowgeometry::frameMargins(window).isNull();
    if (!managed) {
        window.setWindowState(state);
        return;
    }
    GeometrySettling settling(window);
    window.setWindowState(state);
    settling.wait();
}

#include "window/windowplacement.h"

#include "window/windowgeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// The atom named name on the X11 display, or 0.
quint32 x11Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, std::strlen(name), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

// The screen whose working area shares the most with outer, else the nearest one.
QScreen *screenFor(const QRect &outer)
{
    QScreen *best = nullptr;
    qint64 bestShared = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect shared = area.intersected(outer);
        const qint64 size = qint64(shared.width()) * shared.height();
        const QPoint d = area.center() - outer.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (size > bestShared || (bestShared == 0 && size == 0 && distance < bestDistance)) {
            best = screen;
            bestShared = size;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

WindowPlacement::WindowPlacement(QWidget &window, QObject *parent)
    : QObject(parent), m_window(window), m_normal(windowgeometry::outerGeometry(window))
{
    m_window.installEventFilter(this);
    // Other platforms may offer the interface too, without a display.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        m_frameExtentsAtom = x11Atom(x11->connection(), "_NET_FRAME_EXTENTS");
        m_stateAtom = x11Atom(x11->connection(), "_NET_WM_STATE");
        qGuiApp->installNativeEventFilter(this);
    }
}

void WindowPlacement::setOuterGeometry(const QRect &outer)
{
    m_target = fittedOnScreen(outer);
    if (!m_leftFrame) // else once the window manager has answered
        apply();
}

void WindowPlacement::setOuterSize(const QSize &outer)
{
    setOuterGeometry(QRect(normalOuterGeometry().topLeft(), outer));
}

void WindowPlacement::setWindowState(Qt::WindowStates state, std::optional<QRect> normalOuter)
{
    // Without a window manager the window that takes the screen is no longer
    // full screen for Qt; it still leaves it here.
    const bool leaving = ((m_window.windowState() & notNormal) || m_fullScreenAsked) && !(state & notNormal);
    m_fullScreenAsked = state.testFlag(Qt::WindowFullScreen);
    if (state & notNormal) {
        // The normal geometry goes first: a window manager takes the size a
        // window has when it is maximised as the one to give back later.
        if (normalOuter && !m_window.isMaximized() && !m_window.isFullScreen())
            setOuterGeometry(*normalOuter);
        m_leftFrame.reset();
        m_target.reset();
        if (normalOuter)
            m_normal = fittedOnScreen(*normalOuter);
        const QWindow *handle = m_window.windowHandle();
        const bool unframed = handle && handle->frameMargins().isNull();
        m_window.setWindowState(state);
        if ((state & Qt::WindowFullScreen) && unframed && m_window.screen())
            m_window.setGeometry(m_window.screen()->geometry());
        return;
    }
    const QRect normal = normalOuter.value_or(normalOuterGeometry());
    if (leaving && isManaged())
        m_leftFrame = windowgeometry::outerGeometry(m_window);
    m_window.setWindowState(state);
    if (leaving || normalOuter)
        setOuterGeometry(normal);
}

QRect WindowPlacement::normalOuterGeometry() const
{
    return m_target.value_or(m_normal);
}

void WindowPlacement::apply()
{
    const QRect outer = *m_target;
    m_appliedMargins = windowgeometry::frameMargins(m_window);
    const QSize client = outer.size().shrunkBy(m_appliedMargins).expandedTo(QSize(1, 1));
    // A window of no size is never shown; the window's minimum size applies.
    if (m_appliedMargins.isNull()) {
        m_window.resize(client);
        m_window.move(outer.topLeft()); // a window's position is its frame's
        return;
    }
    // Framed, the client's place is given: Qt moves a frame by the borders it
    // last read, which are stale just after a state without borders.
    m_window.setGeometry(QRect(outer.topLeft() + QPoint(m_appliedMargins.left(), m_appliedMargins.top()), client));
}

void WindowPlacement::stateLeftAnswered()
{
    m_leftFrame.reset();
    if (m_target)
        apply();
}

void WindowPlacement::stateReported()
{
    // The window manager has taken the state away; with the normal state's
    // borders back, it has answered, whether it moved the window or not.
    if (m_leftFrame && !(m_window.windowState() & notNormal) && hasNormalBorders())
        stateLeftAnswered();
}

bool WindowPlacement::hasNormalBorders() const
{
    return m_normalMargins.isNull() || windowgeometry::frameMargins(m_window) == m_normalMargins;
}

bool WindowPlacement::isManaged() const
{
    // A full-screen window has no borders, but had them in the normal state.
    return m_window.isVisible() && (!windowgeometry::frameMargins(m_window).isNull() || !m_normalMargins.isNull());
}

void WindowPlacement::frameReported()
{
    const QMargins margins = windowgeometry::frameMargins(m_window);
    if (m_leftFrame) {
        // The window manager's answer: the normal state with a frame of its
        // own and the normal state's borders (those of the state left may
        // still come late).
        if (!(m_window.windowState() & notNormal) && hasNormalBorders() &&
            windowgeometry::outerGeometry(m_window) != *m_leftFrame)
            stateLeftAnswered();
    } else if (m_target) {
        const QWindow *handle = m_window.windowHandle();
        // Only a shown window's frame is the one it keeps. Without a frame
        // the window may not be framed yet: once it is on screen unframed,
        // there is no window manager to frame it.
        const bool final = m_window.isVisible() && (!margins.isNull() || (handle && handle->isExposed()));
        if (margins != m_appliedMargins)
            apply();
        else if (final)
            m_target.reset(); // the frame it was applied with is the frame it has
    }
    const QRect frame = windowgeometry::outerGeometry(m_window);
    if (!m_target && !m_leftFrame && !m_fullScreenAsked && m_window.isVisible() &&
        !(m_window.windowState() & notNormal)) {
        m_normal = frame;
        m_normalMargins = margins;
    }
    if (frame != m_lastFrame || margins != m_lastMargins) {
        m_lastFrame = frame;
        m_lastMargins = margins;
        emit outerGeometryChanged();
    }
}

QRect WindowPlacement::fittedOnScreen(const QRect &outer) const
{
    QRegion screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens += screen->availableGeometry();
    if (screens.isEmpty() || (screens & outer) == QRegion(outer))
        return outer;
    const QScreen *screen = screenFor(outer);
    if (!screen)
        return outer;
    const QRect area = screen->availableGeometry();
    const auto within = [](int start, int length, int first, int end) {
        return std::clamp(start, first, std::max(first, end - length));
    };
    return {within(outer.left(), outer.width(), area.left(), area.left() + area.width()),
            within(outer.top(), outer.height(), area.top(), area.top() + area.height()), outer.width(),
            outer.height()};
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The window's own handle reports when it is on screen, framed or not.
        if (watched == &m_window && m_window.windowHandle())
            m_window.windowHandle()->installEventFilter(this);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched == &m_window)
            frameReported();
        break;
    case QEvent::Expose:
        frameReported();
        break;
    default:
        break;
    }
    return false;
}

bool WindowPlacement::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
    if (notify->window != m_window.internalWinId())
        return false;
    // Qt takes the new borders and state once it has handled this event.
    if (m_frameExtentsAtom && notify->atom == m_frameExtentsAtom)
        QMetaObject::invokeMethod(this, &WindowPlacement::frameReported, Qt::QueuedConnection);
    else if (m_stateAtom && notify->atom == m_stateAtom)
        QMetaObject::invokeMethod(this, &WindowPlacement::stateReported, Qt::QueuedConnection);
    return false;
}

#include "input/volumeinput.h"

#include "video/videoarea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

bool takesText(const QWidget *widget)
{
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

VolumeInput::VolumeInput(QWidget &window, QWidget &list, VideoArea &video, QWidget &muteButton, QObject *parent)
    : QObject(parent), m_window(window), m_list(list), m_video(video), m_muteButton(muteButton)
{
    // The application's filter sees each delivery of a wheel, also its way up
    // from the video's surface to the video area.
    qApp->installEventFilter(this);
}

bool VolumeInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        return wheelTurned(watched, *static_cast<QWheelEvent *>(event));
    return false;
}

bool VolumeInput::takeKey(QObject *watched, const QKeyEvent &key)
{
    // Only the press's first delivery, to the window's focused widget (or the
    // window when none has the focus), not its way up to the parents.
    QWidget *focus = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
    if (watched != focus)
        return false;
    const int steps = keySteps(key, focus);
    if (steps == 0)
        return false;
    emit stepped(steps);
    return true; // the key has done its work: nothing else reads it
}

int VolumeInput::keySteps(const QKeyEvent &key, const QWidget *focus) const
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || takesText(focus))
        return 0;
    const bool listFocused = focus == &m_list;
    switch (key.key()) {
    case Qt::Key_Asterisk: return 1;
    case Qt::Key_Slash: return -1;
    case Qt::Key_0: return listFocused ? 0 : 1;
    case Qt::Key_9: return listFocused ? 0 : -1;
    default: return 0;
    }
}

bool VolumeInput::wheelTurned(QObject *watched, const QWheelEvent &wheel)
{
    // Over the picture, not over the position strip: the surface (the OpenGL
    // surface's native window hands it a wheel that goes no further), or the
    // video area's part where the surface lies.
    const bool overVideo = (watched && watched == m_video.surface()) ||
                           (watched == &m_video && m_video.videoRect().contains(wheel.position().toPoint()));
    if ((!overVideo && watched != &m_muteButton) || wheel.angleDelta().y() == 0)
        return false;
    m_wheelAngle += wheel.angleDelta().y();
    const int notches = m_wheelAngle / kNotch;
    m_wheelAngle %= kNotch;
    if (notches != 0)
        emit stepped(notches);
    return true;
}

#include "input/playbackkeys.h"

#include "engine/mediaengine.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

PlaybackKeys::PlaybackKeys(QWidget &window, MediaEngine &engine, QAction &playAction, QAction &pauseAction,
                           QObject *parent)
    : QObject(parent), m_window(window), m_engine(engine), m_itmPlay(playAction), m_itmPause(pauseAction)
{
}

void PlaybackKeys::addCommand(QKeyCombination key, std::function<void()> command, Held held)
{
    m_commands.append({key, std::move(command), held});
}

bool PlaybackKeys::isForThisWindow(QObject *watched) const
{
    // Only the first delivery of a press, to a widget of the window: the
    // window's own QWindow copy and the parents a press travels up to are
    // passed over, so a press acts once.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    QWidget *focus = QApplication::focusWidget();
    return focus ? watched == focus : watched == &m_window;
}

bool PlaybackKeys::takesText(const QWidget *focus)
{
    return focus && focus->isVisible() && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

bool PlaybackKeys::focusKeepsKeys(const QWidget *focus)
{
    // A text field types them (it takes input-method text); a button is
    // pressed by Space and moves the focus by the arrows.
    return takesText(focus) || (focus && focus->isVisible() && qobject_cast<const QAbstractButton *>(focus));
}

bool PlaybackKeys::take(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isForThisWindow(watched))
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
    if (!plain || (key->key() != Qt::Key_Space && key->key() != Qt::Key_Left && key->key() != Qt::Key_Right))
        return actOnOthers(*key);
    if (focusKeepsKeys(QApplication::focusWidget()))
        return false;
    return act(*key);
}

bool PlaybackKeys::actOnOthers(const QKeyEvent &key)
{
    if (takesText(QApplication::focusWidget()))
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) {
        const double step = modifiers == Qt::ShiftModifier ? kFineSeekSeconds
            : modifiers == Qt::ControlModifier             ? kLongSeekSeconds
                                                           : 0;
        if (step == 0)
            return false;
        seekBy(key.key() == Qt::Key_Left ? -step : step);
        return true;
    }
    for (const Command &c : m_commands) {
        if (c.key.key() == key.key() && c.key.keyboardModifiers() == modifiers) {
            if (!key.isAutoRepeat() || c.held == Held::Repeats)
                c.command();
            return true;
        }
    }
    return false;
}

bool PlaybackKeys::act(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Space:
        if (key.isAutoRepeat())
            return true; // one toggle per press, however long it is held
        if (m_engine.playbackState() == MediaEngine::PlaybackState::Playing)
            m_itmPause.trigger();
        else
            resume();
        return true;
    case Qt::Key_Left:
        seekBy(-kSeekSeconds);
        return true;
    case Qt::Key_Right:
        seekBy(kSeekSeconds);
        return true;
    default:
        return false;
    }
}

void PlaybackKeys::resume()
{
    // Play as the Play item does; it resumes only with an entry selected, but
    // Space toggles: a file it leaves paused resumes anyway.
    m_itmPlay.trigger();
    if (m_engine.playbackState() == MediaEngine::PlaybackState::Paused)
        m_engine.play();
}

void PlaybackKeys::seekBy(double seconds)
{
    if (m_engine.fileName().isEmpty())
        return;
    double target = std::max(0.0, m_engine.position() + seconds);
    // Not past the end, where a seek would end the file at once.
    if (m_engine.duration() > 0)
        target = std::min(target, m_engine.duration());
    m_engine.setPosition(target);
}

#include "input/windowkeys.h"

#include "common/shiftstate.h"
#include "widgets/menulabel.h"
#include "window/presentationstate.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <QWindow>

WindowKeys::WindowKeys(QWidget &window, PresentationState &presentation, const Targets &targets, QObject *parent)
    : QObject(parent), m_window(window), m_presentation(presentation), m_targets(targets)
{
    for (const auto &[key, label] : labelKeys())
        label->setKeyBinding(QKeySequence(Qt::ALT | key));
}

std::array<std::pair<Qt::Key, MenuLabel *>, 5> WindowKeys::labelKeys() const
{
    return {{{Qt::Key_L, m_targets.listLabel},
             {Qt::Key_F, m_targets.fileLabel},
             {Qt::Key_V, m_targets.viewLabel},
             {Qt::Key_P, m_targets.playLabel},
             {Qt::Key_H, m_targets.helpLabel}}};
}

bool WindowKeys::belongsToWindow(QObject *object) const
{
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->window() == &m_window;
    return object && object == m_window.windowHandle();
}

bool WindowKeys::continuesLastPress(QObject *watched, const QEvent *event) const
{
    return event == m_lastPress && m_lastReceiver && watched == m_lastReceiver->parentWidget();
}

void WindowKeys::observe(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A release ends no press: a press that opened a menu goes on up the
    // widgets once the menu has closed, after the releases the menu saw.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return;
    if (!belongsToWindow(watched))
        return;

    auto *widget = qobject_cast<QWidget *>(watched);
    if (type != QEvent::KeyPress || !widget) {
        // The shortcut check or the window's own copy of a new press:
        // whatever follows is a press of its own.
        m_lastPress = nullptr;
        return;
    }
    if (continuesLastPress(watched, event)) {
        m_lastReceiver = widget;
        return;
    }
    // Remembered before acting: the action may run a dialog, and the press
    // goes on up the widgets once it returns.
    m_lastPress = event;
    m_lastReceiver = widget;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!key->isAutoRepeat())
        KeyDown(*key); // and the focused control still gets the key
}

void WindowKeys::KeyDown(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_F1) {
        m_targets.aboutAction->trigger();
        return;
    }
    if (shiftState(key) == Qt::AltModifier)
        altKey(key);
    else if (shiftState(key) == Qt::ControlModifier)
        ctrlKey(key.key());
}

void WindowKeys::altKey(const QKeyEvent &key)
{
    if (isEnter(key)) {
        m_presentation.enterFullScreen(PresentationState::EngineOrder::DisplaySizeFirst);
        return;
    }
    for (const auto &[letter, label] : labelKeys()) {
        if (key.key() == letter) {
            label->press();
            return;
        }
    }
}

void WindowKeys::ctrlKey(int key)
{
    QAction *item = nullptr;
    switch (key) {
    case Qt::Key_A: item = m_targets.addAction; break;
    case Qt::Key_L: item = m_targets.loadPlaylistAction; break;
    case Qt::Key_O: item = m_targets.openAction; break;
    case Qt::Key_S: item = m_targets.savePlaylistAction; break;
    default: return;
    }
    item->trigger();
}

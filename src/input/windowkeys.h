#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <utility>

class MenuLabel;
class PresentationState;
class QAction;
class QKeyEvent;
class QWidget;

// The main window's keys. It sees every key press meant for a widget of the
// window before that widget does, acts on it and lets it go on: the focused
// control always receives the key afterwards. F1 (any modifiers) shows the
// About box; with exactly Alt: Enter goes full screen, L, F, V, P and H pop up
// the label menus (each label is told its key, for assistive technology);
// with exactly Ctrl: A, L, O and S run the File menu items.
// Each press acts once, however many widgets it passes on its way up. The
// KeyRouter shows it every key event (observe()).
class WindowKeys final : public QObject
{
    Q_OBJECT

public:
    // What the keys run; the window's menu items and labels.
    struct Targets
    {
        QAction *aboutAction;
        QAction *addAction;
        QAction *loadPlaylistAction;
        QAction *openAction;
        QAction *savePlaylistAction;
        MenuLabel *listLabel;
        MenuLabel *fileLabel;
        MenuLabel *viewLabel;
        MenuLabel *playLabel;
        MenuLabel *helpLabel;
    };

    // Watches the application's events for the widgets of window.
    WindowKeys(QWidget &window, PresentationState &presentation, const Targets &targets, QObject *parent = nullptr);

    // Acts on a key event on its way to watched; it always goes on.
    void observe(QObject *watched, QEvent *event);

private:
    bool belongsToWindow(QObject *object) const;
    // Whether this delivery carries on a press already handled: a key the
    // child ignored goes on, as the same event, to the child's parent.
    bool continuesLastPress(QObject *watched, const QEvent *event) const;
    void KeyDown(const QKeyEvent &key);
    void altKey(const QKeyEvent &key);
    // The letter that, with Alt, presses each label.
    std::array<std::pair<Qt::Key, MenuLabel *>, 5> labelKeys() const;
    void ctrlKey(int key);

    QWidget &m_window;
    PresentationState &m_presentation;
    Targets m_targets;

    const QEvent *m_lastPress = nullptr; // compared by address only, never read
    QPointer<QWidget> m_lastReceiver;
};

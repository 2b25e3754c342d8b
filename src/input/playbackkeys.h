#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>

#include <functional>

class MediaEngine;
class QAction;
class QKeyEvent;
class QWidget;

// The window's playback keys, kept apart from its menu keys (WindowKeys):
// Space plays or pauses (Play when nothing plays, which also starts the
// selected entry after Stop; Pause while a file plays), Left and Right seek
// 5 seconds back and on (held down, they repeat). They act, without
// modifiers, wherever in the window the focus is, in full screen too, except
// where the focused control has its own use for them: a text field or a
// button. A focus on a control that is not shown counts as no focus. The list, which gives Space, Left and Right no meaning of its own
// (Space would only select its current row, Left and Right move nothing in
// one column), passes them here; its navigation keys stay its own. A key
// acted on goes no further; nothing acts while a menu or a dialog is open.
// Shift+Left / Shift+Right seek kFineSeekSeconds, Ctrl+Left / Ctrl+Right
// kLongSeekSeconds; they and the commands added (addCommand) give way to a
// text field only. The KeyRouter hands the keys over (take()).
class PlaybackKeys final : public QObject
{
    Q_OBJECT

public:
    static constexpr double kSeekSeconds = 5;
    static constexpr double kFineSeekSeconds = 1;
    static constexpr double kLongSeekSeconds = 60;

    // playAction and pauseAction are the Play menu's items, run as the buttons do.
    PlaybackKeys(QWidget &window, MediaEngine &engine, QAction &playAction, QAction &pauseAction,
                 QObject *parent = nullptr);

    // A key that runs command (with these modifiers only, Keypad and the
    // layout's group switch aside). Held down, a stepping command repeats;
    // a switch (mute, a screenshot …) acts once a press.
    enum class Held { Repeats, ActsOnce };
    void addCommand(QKeyCombination key, std::function<void()> command, Held held = Held::ActsOnce);

    // Acts on a key press delivered to watched; true when it took the key.
    bool take(QObject *watched, QEvent *event);

private:
    struct Command
    {
        QKeyCombination key;
        std::function<void()> command;
        Held held;
    };

    bool isForThisWindow(QObject *watched) const;
    static bool focusKeepsKeys(const QWidget *focus);
    static bool takesText(const QWidget *focus);
    bool act(const QKeyEvent &key);
    // The keys apart from plain Space, Left and Right.
    bool actOnOthers(const QKeyEvent &key);
    void resume();
    void seekBy(double seconds);

    QWidget &m_window;
    MediaEngine &m_engine;
    QAction &m_itmPlay;
    QAction &m_itmPause;
    QList<Command> m_commands;
};

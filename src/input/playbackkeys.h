#pragma once

#include <QObject>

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
class PlaybackKeys final : public QObject
{
    Q_OBJECT

public:
    static constexpr double kSeekSeconds = 5;

    // playAction and pauseAction are the Play menu's items, run as the buttons do.
    PlaybackKeys(QWidget &window, MediaEngine &engine, QAction &playAction, QAction &pauseAction,
                 QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isForThisWindow(QObject *watched) const;
    static bool focusKeepsKeys(const QWidget *focus);
    bool act(const QKeyEvent &key);
    void resume();
    void seekBy(double seconds);

    QWidget &m_window;
    MediaEngine &m_engine;
    QAction &m_itmPlay;
    QAction &m_itmPause;
};

#pragma once

#include <QObject>

class QAction;
class SettingsStore;

// The play mode: list order, or one of three modes, which the check marks of
// three Play menu items show (none checked for list order). A click on an item
// asks for its mode, or for list order when its mode is on; each click saves
// the new mode.
class PlayModes final : public QObject
{
    Q_OBJECT

public:
    enum class Mode { ListOrder, RepeatCurrentFile, RepeatPlaylist, Shuffle };

    PlayModes(QAction *repeatFileAction, QAction *repeatPlaylistAction, QAction *shuffleAction, SettingsStore &store,
              QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Takes the saved mode when one is saved; list order saved changes nothing.
    void restore();
    // Switches a mode on or off as its menu item does, and saves it.
    void toggle(Mode mode);

signals:
    void modeChanged(PlayModes::Mode mode);

private:
    QAction *action(Mode mode) const;
    void setMode(Mode mode);
    void showMode();

    Mode m_mode = Mode::ListOrder;
    QAction *m_repCurFile;
    QAction *m_repPlayList;
    QAction *m_shuffle;
    SettingsStore &m_store;
};

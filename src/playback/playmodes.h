#pragma once

#include <QObject>

class QAction;
class SettingsStore;

// The play mode, held in the check marks of three Play menu items, at most one
// of them checked; none means list order. Each click saves the new state.
class PlayModes final : public QObject
{
    Q_OBJECT

public:
    enum class Mode { ListOrder, RepeatCurrentFile, RepeatPlaylist, Shuffle };

    PlayModes(QAction *repeatFileAction, QAction *repeatPlaylistAction, QAction *shuffleAction, SettingsStore &store,
              QObject *parent = nullptr);

    Mode mode() const;
    // Checks the item named by the saved mode; never removes a check mark.
    void restore();
    // Switches a mode on or off as its menu item does.
    void toggle(Mode mode);

private:
    QAction *action(Mode mode) const;
    // After the mode's check mark was inverted: clears the others when it is on, saves it.
    void settle(Mode mode);

    QAction *m_repCurFile;
    QAction *m_repPlayList;
    QAction *m_shuffle;
    SettingsStore &m_store;
};

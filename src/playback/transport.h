#pragma once

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>

class MediaEngine;
class MuteControl;
class PlaylistModel;
class PlayModes;
class QAbstractButton;
class QAction;
class QItemSelectionModel;
class QWidget;

// The transport: Play, Pause, Stop, Next, Previous and opening the selected
// entry, the entry Next advances from (curIndex) and the play history. The
// selection is the list view's current row; the window's caption shows what
// plays. The engine's end of a file runs Next, and so does a file the engine
// cannot open: it is skipped like one that ended, until a whole round of the
// list has failed in a row.
class Transport final : public QObject
{
    Q_OBJECT

public:
    Transport(MediaEngine &engine, PlaylistModel &playlist, QItemSelectionModel &selection, PlayModes &modes,
              MuteControl &mute, QWidget &window, QObject *parent = nullptr);

    // Runs the operation from a button and from a menu item.
    void bind(QAbstractButton *button, QAction *item, void (Transport::*operation)());

    void play();
    void pause();
    void stop();
    void playNext();
    void playPrevious();
    // Opens and records the selected entry (double-click, Enter, the files menu).
    void openSelected();
    // Pushes the selected entry onto the history; with nothing selected nothing is recorded.
    void rememberPlayed();

    int curIndex() const { return m_curIndex; }
    // The history, oldest first: the paths and, in parallel, their list indexes.
    const QStringList &playedFiles() const { return m_playedFiles; }
    const QList<int> &playedIndexes() const { return m_playedIndexes; }
    // Shuffle draws from a generator seeded once; tests fix the seed.
    void seedShuffle(quint32 seed) { m_random.seed(seed); }

private:
    int selectedIndex() const;
    // Selects the entry, or nothing when the index names no entry.
    void select(int row);
    // Opens the path and shows in the caption either the path or what the engine reports it loaded.
    enum class Caption { Path, Loaded };
    void open(const QString &path, Caption caption);
    // Picks the entry to open by the play mode; false when Next ends here.
    bool advance();
    // Next, as the end of a file or the user runs it.
    void next();
    // The engine could not open the file opened last: step on past it.
    void skipFailed();

    MediaEngine &m_engine;
    PlaylistModel &m_playlist;
    QItemSelectionModel &m_selection;
    PlayModes &m_modes;
    MuteControl &m_mute;
    QWidget &m_window;

    int m_curIndex = 0;
    int m_failedInARow = 0; // opens that failed since a file last ended or the user acted
    QStringList m_playedFiles;
    QList<int> m_playedIndexes;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
};

#pragma once

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

class MediaEngine;
class MuteControl;
class PlaylistModel;
class PlayModes;
class QItemSelectionModel;

// The transport: Play, Pause, Stop, Next, Previous and opening the selected
// entry, the entry Next advances from (curIndex) and the play history. The
// selection is the list view's current row. Each open is announced with the
// path the window's caption names. The engine's end of a file runs Next, and
// so does a list entry that Next, Play or a double-click opened and the engine
// cannot open: it is skipped like one that ended, until every entry of the
// list has failed since a file last played (shuffle then draws among the
// entries that have not failed). A file opened from elsewhere (Open file, Previous's
// history) that fails stays the last thing tried: nothing else starts in its
// place. Removing entries keeps curIndex and the history on their entries.
class Transport final : public QObject
{
    Q_OBJECT

public:
    Transport(MediaEngine &engine, PlaylistModel &playlist, QItemSelectionModel &selection, PlayModes &modes,
              MuteControl &mute, QObject *parent = nullptr);

    void play();
    void pause();
    void stop();
    // The window closes: the engine stops, and no failure reported later steps on.
    void halt();
    void playNext();
    void playPrevious();
    // Opens and records the selected entry (double-click, Enter, the files menu).
    void openSelected();
    // Pushes the selected entry onto the history; with nothing selected nothing is recorded.
    void rememberPlayed();

    int curIndex() const { return m_curIndex; }
    // What the media controls' Play, Next and Previous would do something with
    // now: Play needs a selected entry or a paused file to resume; Next an entry after curIndex in list order, any entry
    // when the list repeats or shuffles, a loaded file to repeat; Previous the
    // history or an entry above the selected one. All false on an empty list.
    bool canPlay() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    // An entry of the play history: its path and its list index when played.
    struct Played
    {
        QString path;
        int index;
    };
    // The history, oldest first.
    const QList<Played> &history() const { return m_history; }
    QStringList playedFiles() const;
    QList<int> playedIndexes() const;
    // Shuffle draws from a generator seeded once; tests fix the seed.
    void seedShuffle(quint32 seed) { m_random.seed(seed); }

signals:
    // A file was opened; the caption names path.
    void opened(const QString &path);
    // Stop has emptied the engine.
    void stopped();
    // What canPlay(), canGoNext() or canGoPrevious() read may have changed.
    void abilitiesChanged();

private:
    int selectedIndex() const;
    // Selects the entry, or nothing when the index names no entry.
    void select(int row);
    // Opens the path and announces either the path or what the engine reports
    // it loaded; a failure ends there.
    enum class Caption { Path, Loaded };
    void open(const QString &path, Caption caption);
    // Opens the list entry; a failure steps on to the next entry.
    void openEntry(int row, Caption caption);
    // Picks the entry to open by the play mode; false when Next ends here.
    bool advance();
    int drawShuffled(int count);
    // Next, as the end of a file or the user runs it.
    void next();
    // The engine could not open the file opened last: step on past it when Next opened it.
    void skipFailed(const QString &path);
    // Entries first..last left the list: indexes behind them move up.
    void entriesRemoved(int first, int last);

    MediaEngine &m_engine;
    PlaylistModel &m_playlist;
    QItemSelectionModel &m_selection;
    PlayModes &m_modes;
    MuteControl &m_mute;

    int m_curIndex = 0;
    QSet<int> m_failed;     // entries that failed to open since a file last ended or the user acted
    QString m_skippable;    // the entry opened last whose failure steps on, while it is loaded
    int m_skippableRow = -1; // its row
    bool m_halted = false;
    QList<Played> m_history;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
};

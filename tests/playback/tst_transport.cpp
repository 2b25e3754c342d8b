/*
 * Checks what Next, Previous, Play, Pause and Stop make the engine do, and what they leave in the
 * selection, the caption, curIndex and the play history. A test fills the playlist of a fresh
 * Player, brings it into a known position, clears the recorded engine calls and then runs one
 * operation through a button, a menu item, a direct call or a reported end of file. The selection
 * and curIndex are separate states that may name different rows, and many cases set them apart on
 * purpose to show which one an operation uses. Some steps after a failed open run later from the
 * event loop, so those tests wait before they compare.
 */
#include "playerfixture.h"

#include "app/playermenus.h"
#include "playback/playmodes.h"
#include "support/storedplaylist.h"
#include "widgets/picturebutton.h"
#include "video/videoarea.h"
#include "video/positionstrip.h"

#include "playlisteditor/playlisteditor.h"
#include "support/filebytes.h"

#include <QAction>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

using Mode = PlayModes::Mode;

namespace {

// Where the play stands when Next runs.
enum class Position { EmptyList, OneEntry, Middle, LastEntry, CurIndexBeyondList, NothingSelected };

// Builds the same paths as musicPaths(), so pathOf('c') is row 2 of musicPaths(3) and a test can
// name an entry by its letter.
QString pathOf(char entry)
{
    return QStringLiteral("/music/%1.wav").arg(QLatin1Char(entry));
}

// The text the recording engine logs for an open, for comparing whole call lists.
QString opening(char entry)
{
    return QStringLiteral("openFile ") + pathOf(entry);
}

QString captionOf(char entry)
{
    return playingCaptionOf(pathOf(entry));
}

const QString idleCaption = QStringLiteral("Ondavia");

// Triggering an item toggles its mode, so this is meant for a Player that is still in list order:
// called twice with the same mode it would switch it off again. ListOrder needs no trigger.
void switchOn(Player &p, Mode mode)
{
    const PlayerMenus &m = p.w.menus();
    if (mode == Mode::RepeatCurrentFile)
        m.repeatFileAction->trigger();
    else if (mode == Mode::RepeatPlaylist)
        m.repeatPlaylistAction->trigger();
    else if (mode == Mode::Shuffle)
        m.shuffleAction->trigger();
}

// Brings the player to the position by real double-clicks, so the selection, curIndex and history
// are set the way a user sets them. For Middle, b plays, row 1 is selected, curIndex is 1 and the
// history holds b.
void arrange(Player &p, Position position)
{
    PlaylistModel &list = p.w.playlist();
    switch (position) {
    case Position::EmptyList:
        break;
    case Position::OneEntry:
        list.append(musicPaths(1));
        p.doubleClick(0);
        break;
    case Position::Middle:
        list.append(musicPaths(3));
        p.doubleClick(1);
        break;
    case Position::LastEntry:
        list.append(musicPaths(3));
        p.doubleClick(2);
        break;
    case Position::CurIndexBeyondList:
        // e plays (curIndex 4), then a list of three replaces the five (as a
        // loaded playlist does) and b is selected.
        list.append(musicPaths(5));
        p.doubleClick(4);
        // The engine keeps e loaded while the list is replaced, so rows for this position expect e
        // in the caption when Next opens nothing new.
        list.clear();
        list.append(musicPaths(3));
        p.select(1);
        break;
    case Position::NothingSelected:
        list.append(musicPaths(3));
        // Nothing has been opened here, so curIndex is still 0 and the history is empty.
        p.select(-1);
        break;
    }
    // Drops the open caused by the double-click; what is recorded from here on belongs to the
    // operation under test.
    p.engine.calls.clear();
}

} // namespace

// Qt Test calls the private slots by name: init() runs before each test and each data row, and a
// slot ending in _data fills the table for the test of the same name.
class tst_Transport final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init() { savedSettings().clear(); }

    void next_data();
    void next();
    void nextAfterStart_data();
    void nextAfterStart();
    void shufflePicksEveryEntryAndNothingElse();
    void repeatCurrentFileKeepsRecordingPastOldLimits();
    void repeatCurrentFileEndsQuietlyWhenPlayFails();
    void previousWalksBackThroughHistory();
    void previousWithEmptyHistoryOpensEntryAbove();
    void previousToRemovedEntrySelectsNothing();
    void previousAfterLoadPlaylistSelectsNothing();
    void shuffleStepsPastFailuresToThePlayableEntry();
    void shuffleGivesUpOnceEveryEntryFailed();
    void failedOpens_data();
    void failedOpens();
    void removeKeepsTheCurrentEntry_data();
    void removeKeepsTheCurrentEntry();
    void play_data();
    void play();
    void stopEmptiesTheEngine();
    void buttonsAndMenuItemsRunTheOperations_data();
    void buttonsAndMenuItemsRunTheOperations();

private:
    UserFolders m_folders; // made before the first settings store
};

void tst_Transport::next_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Position>("position");
    QTest::addColumn<bool>("anyEntry"); // shuffle: any one entry, selected and current
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("selected");
    // The path Next adds to the history, which is the entry selected at that moment; empty when it
    // adds none.
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("curIndex");

    // Repeating a file rewinds the loaded one and plays it again; no openFile is expected.
    const QStringList restart{QStringLiteral("setPosition 0"), QStringLiteral("play")};
    const auto row = [](const char *name, Mode mode, Position position, const QStringList &calls, int selected,
                        const QString &recorded, const QString &caption, int curIndex) {
        QTest::newRow(name) << mode << position << false << calls << selected << recorded << caption << curIndex;
    };
    // The draw is not known here, so calls, selection, caption and curIndex get fillers that
    // next() replaces or does not read; only the recorded path is taken from the row.
    const auto anyRow = [](const char *name, Position position, const QString &recorded) {
        QTest::newRow(name) << Mode::Shuffle << position << true << QStringList() << -1 << recorded << QString()
                            << -1;
    };
    const QString none;

    // With no entries, Next leaves everything as it was in all four modes. The mode number keeps
    // the row names distinct.
    for (Mode mode : {Mode::ListOrder, Mode::RepeatCurrentFile, Mode::RepeatPlaylist, Mode::Shuffle}) {
        const QByteArray name = "empty list, mode " + QByteArray::number(int(mode));
        row(name.constData(), mode, Position::EmptyList, {}, -1, none, idleCaption, 0);
    }

    // A list of one entry gives an explicit stop, unlike the last entry of a longer list below,
    // where no engine call is expected. The caption still names a in both the list order and the
    // repeat file case.
    row("list order, one entry: stops", Mode::ListOrder, Position::OneEntry, {QStringLiteral("stop")}, 0,
        pathOf('a'), captionOf('a'), 0);
    row("list order, middle", Mode::ListOrder, Position::Middle, {opening('c')}, 2, pathOf('b'), captionOf('c'), 2);
    row("list order, last entry", Mode::ListOrder, Position::LastEntry, {}, 2, pathOf('c'), captionOf('c'), 2);
    // curIndex 4 has no following entry in a list of three, so nothing is opened. The selected b
    // is recorded although e was playing, and curIndex moves to the selected row 1.
    row("list order, curIndex beyond", Mode::ListOrder, Position::CurIndexBeyondList, {}, 1, pathOf('b'),
        captionOf('e'), 1);
    // Next counts from curIndex and not from the selection: 0 + 1 opens b at row 1. Without a
    // selected entry there is nothing to record.
    row("list order, nothing selected", Mode::ListOrder, Position::NothingSelected, {opening('b')}, 1, none,
        captionOf('b'), 1);

    row("repeat file, one entry", Mode::RepeatCurrentFile, Position::OneEntry, restart, 0, pathOf('a'),
        captionOf('a'), 0);
    row("repeat file, middle", Mode::RepeatCurrentFile, Position::Middle, restart, 1, pathOf('b'), captionOf('b'), 1);
    row("repeat file, last entry", Mode::RepeatCurrentFile, Position::LastEntry, restart, 2, pathOf('c'),
        captionOf('c'), 2);
    row("repeat file, curIndex beyond", Mode::RepeatCurrentFile, Position::CurIndexBeyondList, restart, 1,
        pathOf('b'), captionOf('e'), 1);
    // Nothing is loaded, so the restart fails and Next ends there.
    row("repeat file, nothing selected", Mode::RepeatCurrentFile, Position::NothingSelected, restart, -1, none,
        idleCaption, 0);

    row("repeat list, one entry", Mode::RepeatPlaylist, Position::OneEntry, {opening('a')}, 0, pathOf('a'),
        captionOf('a'), 0);
    row("repeat list, middle", Mode::RepeatPlaylist, Position::Middle, {opening('c')}, 2, pathOf('b'),
        captionOf('c'), 2);
    row("repeat list, last entry: wraps", Mode::RepeatPlaylist, Position::LastEntry, {opening('a')}, 0, pathOf('c'),
        captionOf('a'), 0);
    // curIndex 4 counts as past the end, so the wrap goes to row 0 just as it does from the last
    // entry, while the selected b is what gets recorded.
    row("repeat list, curIndex beyond: wraps", Mode::RepeatPlaylist, Position::CurIndexBeyondList, {opening('a')}, 0,
        pathOf('b'), captionOf('a'), 0);
    row("repeat list, nothing selected", Mode::RepeatPlaylist, Position::NothingSelected, {opening('b')}, 1, none,
        captionOf('b'), 1);

    // With a single entry the draw can only give a, so the full result can be written down.
    row("shuffle, one entry", Mode::Shuffle, Position::OneEntry, {opening('a')}, 0, pathOf('a'), captionOf('a'), 0);
    anyRow("shuffle, middle", Position::Middle, pathOf('b'));
    anyRow("shuffle, last entry", Position::LastEntry, pathOf('c'));
    anyRow("shuffle, curIndex beyond", Position::CurIndexBeyondList, pathOf('b'));
    anyRow("shuffle, nothing selected", Position::NothingSelected, none);
}

void tst_Transport::next()
{
    QFETCH(Mode, mode);
    QFETCH(Position, position);
    QFETCH(bool, anyEntry);
    QFETCH(QStringList, calls);
    QFETCH(int, selected);
    QFETCH(QString, recorded);
    QFETCH(QString, caption);
    QFETCH(int, curIndex);

    Player p;
    QVERIFY(p.started);
    switchOn(p, mode);
    // A fixed seed makes the shuffle rows draw the same entry on each run.
    p.transport().seedShuffle(7);
    arrange(p, position);
    // A copy taken before the click, because arrange() has already recorded the double-clicked
    // entry.
    const QStringList historyBefore = p.transport().playedFiles();

    QTest::mouseClick(p.w.controls().nextButton, Qt::LeftButton);

    if (anyEntry) {
        // One existing entry is opened, and it is the one selected and current.
        const QStringList opened = p.engine.opened();
        // Exactly one call means that no stop, rewind or second open comes along with it.
        QCOMPARE(p.engine.calls.size(), 1);
        QCOMPARE(opened.size(), 1);
        // indexOf gives -1 for a path outside the list. This catches an open of d or e after the
        // list of five was replaced by one of three.
        selected = int(p.w.playlist().paths().indexOf(opened.first()));
        QVERIFY2(selected >= 0, qPrintable(opened.first()));
        caption = playingCaptionOf(opened.first());
        curIndex = selected;
    } else {
        QCOMPARE(p.engine.calls, calls);
    }
    QCOMPARE(p.w.selectedIndex(), selected);
    QCOMPARE(p.w.windowTitle(), caption);
    QCOMPARE(p.transport().curIndex(), curIndex);

    const QStringList &history = p.transport().playedFiles();
    // The two history lists run in parallel, one index for each path, and have to grow together.
    QCOMPARE(p.transport().playedIndexes().size(), history.size());
    // The older part must be unchanged, and the rest must be the one recorded path or nothing. For
    // "repeat list, middle" the history goes from {b} to {b, b}: once for the double-click, once
    // for Next.
    QCOMPARE(history.mid(0, historyBefore.size()), historyBefore);
    QCOMPARE(history.mid(historyBefore.size()), recorded.isEmpty() ? QStringList() : QStringList{recorded});
    // The index stored with the path has to point at that same entry in the present list, since
    // Previous selects by it.
    if (!recorded.isEmpty())
        QCOMPARE(p.w.playlist().path(p.transport().playedIndexes().last()), recorded);
}

void tst_Transport::nextAfterStart_data()
{
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("savedMode");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("selected");

    const QStringList three = musicPaths(3);
    const QStringList one{pathOf('a')};
    // The start leaves curIndex at 0, so the first step goes to row 1 and a itself is skipped.
    QTest::newRow("saved list, list order: entry 1") << three << QStringList() << QString() << QStringList{opening('b')}
                                                      << 1;
    QTest::newRow("saved list, repeat list: entry 1") << three << QStringList() << QStringLiteral("RepPlayList")
                                                       << QStringList{opening('b')} << 1;
    // The file from the command line is the whole list here, so after row 0 the repeat mode opens
    // it again and list order stops.
    QTest::newRow("one file on the command line, repeat list: wraps")
        << QStringList() << one << QStringLiteral("RepPlayList") << QStringList{opening('a')} << 0;
    QTest::newRow("one file on the command line, list order: stops")
        << QStringList() << one << QString() << QStringList{QStringLiteral("stop")} << 0;
}

void tst_Transport::nextAfterStart()
{
    QFETCH(QStringList, saved);
    QFETCH(QStringList, arguments);
    QFETCH(QString, savedMode);
    QFETCH(QStringList, calls);
    QFETCH(int, selected);

    // The list and the mode must be stored before Player is made, because its constructor already
    // calls start().
    QVERIFY(storePlaylist(saved));
    savedSettings().setValue(QStringLiteral("PlayMode/PlayMode"), savedMode);
    Player p(arguments);
    QVERIFY(p.started);
    QCOMPARE(p.transport().curIndex(), 0);
    p.engine.calls.clear();

    // An end reported by the engine runs the same step as the Next button.
    p.engine.finishPlaying();
    QCOMPARE(p.engine.calls, calls);
    QCOMPARE(p.w.selectedIndex(), selected);
}

void tst_Transport::shufflePicksEveryEntryAndNothingElse()
{
    constexpr int entries = 6;
    constexpr int draws = 6000;
    Player p;
    p.w.playlist().append(musicPaths(entries));
    p.doubleClick(0);
    switchOn(p, Mode::Shuffle);
    p.transport().seedShuffle(20240517);
    // Forgets the first double-click, so that opened() counts just the draws.
    p.engine.calls.clear();

    QHash<QString, int> picks;
    for (int i = 0; i < draws; ++i) {
        // Each end makes the transport open the next draw at once, so fileName() below already
        // names the new entry.
        p.engine.finishPlaying();
        ++picks[p.engine.fileName()];
        QCOMPARE(p.w.playlist().path(p.w.selectedIndex()), p.engine.fileName());
    }
    // Every end opened one existing entry; each entry got about its share
    // (expected 1000, standard deviation about 29).
    QCOMPARE(p.engine.opened().size(), draws);
    QCOMPARE(picks.size(), entries);
    // The limits lie 150 from the expected 1000, about five standard deviations, and the fixed
    // seed gives the same counts on each run.
    for (const QString &path : musicPaths(entries))
        QVERIFY2(picks.value(path) > 850 && picks.value(path) < 1150, qPrintable(path));
}

void tst_Transport::repeatCurrentFileKeepsRecordingPastOldLimits()
{
    constexpr int ends = 40000; // more than a 16-bit count holds
    Player p;
    p.w.playlist().append(musicPaths(2));
    p.doubleClick(1);
    switchOn(p, Mode::RepeatCurrentFile);
    for (int i = 0; i < ends; ++i)
        p.engine.finishPlaying();

    // One record for the double-click and one for each end: 40001.
    QCOMPARE(p.transport().playedFiles().size(), ends + 1);
    QCOMPARE(p.transport().playedIndexes().size(), ends + 1);
    // The 40000 repeats rewound the file, so b was opened just once.
    QCOMPARE(p.engine.opened(), QStringList{pathOf('b')});
    QCOMPARE(p.w.selectedIndex(), 1);
    p.engine.calls.clear();
    // Previous still finds the newest record on top of the long history and opens it.
    p.transport().playPrevious();
    QCOMPARE(p.engine.calls, QStringList{opening('b')});
}

void tst_Transport::repeatCurrentFileEndsQuietlyWhenPlayFails()
{
    Player p;
    p.w.playlist().append(musicPaths(3));
    p.doubleClick(2);
    switchOn(p, Mode::RepeatCurrentFile);
    // Sets the selection (0) apart from curIndex (2). A repeat that succeeds records the selected
    // entry and moves curIndex to it, so either change would show here.
    p.select(0);
    p.engine.failPlay = true;
    p.engine.calls.clear();

    p.engine.finishPlaying();
    QCOMPARE(p.engine.calls, (QStringList{QStringLiteral("setPosition 0"), QStringLiteral("play")}));
    // The failed play ends the step before anything is recorded: c from the double-click stays the
    // sole record, and curIndex keeps its 2.
    QCOMPARE(p.transport().playedFiles(), QStringList{pathOf('c')});
    QCOMPARE(p.w.selectedIndex(), 0);
    QCOMPARE(p.transport().curIndex(), 2);
}

void tst_Transport::previousWalksBackThroughHistory()
{
    Player p;
    p.w.playlist().append(musicPaths(4));
    p.doubleClick(0); // opens a, records a
    p.engine.finishPlaying(); // opens b, records a
    QTest::mouseClick(p.w.controls().nextButton, Qt::LeftButton); // opens c, records b
    p.doubleClick(3); // opens d, records d
    // Next and the end of a file record the entry they leave, a double-click the one it opens. So
    // a at row 0 stands here twice, and c at row 2, left by a double-click, not at all.
    QCOMPARE(p.transport().playedIndexes(), (QList<int>{0, 0, 1, 3}));
    p.engine.calls.clear();

    // Each Previous opens the path on top of the history and selects its index.
    const QList<std::pair<char, int>> walk{{'d', 3}, {'b', 1}, {'a', 0}, {'a', 0}};
    for (const auto &[entry, row] : walk) {
        p.w.menus().previousAction->trigger();
        // Taking the call out of the list leaves it empty if each Previous made just one; the
        // check after the loop relies on this.
        QCOMPARE(p.engine.calls.takeLast(), opening(entry));
        QCOMPARE(p.w.selectedIndex(), row);
        QCOMPARE(p.w.windowTitle(), captionOf(entry));
        // Walking back through the history moves the selection but not curIndex, which stays at d.
        QCOMPARE(p.transport().curIndex(), 3);
    }
    QVERIFY(p.transport().playedFiles().isEmpty());
    QVERIFY(p.engine.calls.isEmpty());

    // The history is empty and entry 0 is selected: nothing more happens.
    p.w.menus().previousAction->trigger();
    QVERIFY(p.engine.calls.isEmpty());
    QCOMPARE(p.w.selectedIndex(), 0);
}

void tst_Transport::previousWithEmptyHistoryOpensEntryAbove()
{
    Player p;
    p.w.playlist().append(musicPaths(3));
    // Selecting without opening leaves the history empty, so Previous has to fall back on the row
    // above the selection: from 2 to 1, then to 0.
    p.select(2);
    for (int row : {1, 0}) {
        QTest::mouseClick(p.w.controls().previousButton, Qt::LeftButton);
        QCOMPARE(p.engine.opened().last(), p.w.playlist().path(row));
        QCOMPARE(p.w.selectedIndex(), row);
        // Unlike a step back through the history, this one does move curIndex.
        QCOMPARE(p.transport().curIndex(), row);
        QCOMPARE(p.w.windowTitle(), playingCaptionOf(p.w.playlist().path(row)));
    }
    // The entries opened on this way are not recorded; otherwise the second click would have gone
    // back to a recorded entry and not to the row above.
    QVERIFY(p.transport().playedFiles().isEmpty());

    // At entry 0, or with nothing selected, it does nothing.
    for (int row : {0, -1}) {
        p.select(row);
        p.engine.calls.clear();
        QTest::mouseClick(p.w.controls().previousButton, Qt::LeftButton);
        QVERIFY(p.engine.calls.isEmpty());
        QCOMPARE(p.w.selectedIndex(), row);
    }
}

void tst_Transport::previousToRemovedEntrySelectsNothing()
{
    Player p;
    p.w.playlist().append(musicPaths(3));
    p.doubleClick(2);
    p.w.playlist().removeAt(2);
    // Selects an existing row first, so the -1 checked below shows that Previous cleared the
    // selection.
    p.select(0);
    p.engine.calls.clear();

    p.transport().playPrevious();
    // The history keeps the path, so c can still be opened after it has left the list.
    QCOMPARE(p.engine.calls, QStringList{opening('c')});
    QCOMPARE(p.w.selectedIndex(), -1);
    QVERIFY(!p.list()->selectionModel()->hasSelection());
}

// A list loaded since an entry played holds other entries at its row:
// Previous opens what played and selects nothing, so that Delete or Enter
// cannot act on an unrelated entry.
void tst_Transport::previousAfterLoadPlaylistSelectsNothing()
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("other.odv"));
    QVERIFY(writeBytes(list, "/other/x.wav\r\n/other/y.wav\r\n/other/z.wav\r\n"));
    Player p;
    p.w.playlist().append(musicPaths(3));
    p.doubleClick(1); // b plays; the history holds b at row 1
    p.w.findChild<PlaylistEditor *>()->loadPlaylist(list, false);
    // Makes sure row 1 now holds another entry; the stored index alone would select y although b
    // plays.
    QCOMPARE(p.w.playlist().path(1), QStringLiteral("/other/y.wav"));
    p.engine.calls.clear();

    QTest::mouseClick(p.w.controls().previousButton, Qt::LeftButton);
    QCOMPARE(p.engine.calls, QStringList{opening('b')});
    QCOMPARE(p.w.selectedIndex(), -1);
    QVERIFY(!p.list()->selectionModel()->hasSelection());
}

// Five entries that cannot be opened and one that can: under shuffle every
// Next ends with the playable one playing, whatever the draws.
void tst_Transport::shuffleStepsPastFailuresToThePlayableEntry()
{
    const QStringList paths = musicPaths(6);
    const QString good = paths.at(3);
    // Thirty seeds give different orders of draws, with d reached early in some and late in
    // others.
    for (quint32 seed = 1; seed <= 30; ++seed) {
        Player p;
        p.w.playlist().append(paths);
        switchOn(p, Mode::Shuffle);
        p.transport().seedShuffle(seed);
        // Everything but d is refused. One click on Next has to get there through the failures
        // without help.
        p.engine.unopenable = paths;
        p.engine.unopenable.removeOne(good);
        p.select(0);
        QTest::mouseClick(p.w.controls().nextButton, Qt::LeftButton);
        // Steps past a failed open run from the event loop, so the result has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(p.engine.fileName(), good, 2000);
        QCOMPARE(p.w.playlist().path(p.w.selectedIndex()), good);
        // No failed entry was tried twice before it.
        const QStringList opened = p.engine.opened();
        // A set drops duplicates, so equal sizes mean that no path was opened twice.
        QCOMPARE(QSet<QString>(opened.begin(), opened.end()).size(), opened.size());
    }
}

// With no entry that can be opened, each is tried once and playing stops.
void tst_Transport::shuffleGivesUpOnceEveryEntryFailed()
{
    Player p;
    p.w.playlist().append(musicPaths(6));
    switchOn(p, Mode::Shuffle);
    p.transport().seedShuffle(11);
    p.engine.failOpen = true;
    p.select(0);
    QTest::mouseClick(p.w.controls().nextButton, Qt::LeftButton);
    // Waits until six opens are reached; the count is compared again after the pause below, which
    // catches a seventh that comes late.
    QTRY_COMPARE(p.engine.opened().size(), 6);
    QTest::qWait(50); // a step on past the last failure would have run by now
    const QStringList opened = p.engine.opened();
    QCOMPARE(opened.size(), 6);
    QCOMPARE(QSet<QString>(opened.begin(), opened.end()).size(), 6);
    QVERIFY(p.engine.fileName().isEmpty());
}

// An entry that fails to open, opened by Next or a double-click, is stepped
// past to the entry after it; opened from the history it stays the last thing
// tried, the caption names nothing, and the next Previous walks on back.
void tst_Transport::failedOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<QString>("caption");

    // With b refused, both forward ways go b, then c, and end with c playing.
    QTest::newRow("double-click") << "double-click" << QStringList{pathOf('b'), pathOf('c')} << captionOf('c');
    QTest::newRow("next") << "next" << QStringList{pathOf('b'), pathOf('c')} << captionOf('c');
    // Going back does not step on by itself: b is tried and the caption turns idle. Just the
    // second Previous takes the next record, a.
    QTest::newRow("previous") << "previous" << QStringList{pathOf('b')} << idleCaption;
    QTest::newRow("previous twice") << "previous twice" << QStringList{pathOf('b'), pathOf('a')} << captionOf('a');
}

void tst_Transport::failedOpens()
{
    QFETCH(QString, how);
    QFETCH(QStringList, opens);
    QFETCH(QString, caption);

    Player p;
    p.w.playlist().append(musicPaths(3));
    p.doubleClick(0);
    if (how.startsWith(QLatin1StringView("previous")))
        p.doubleClick(1); // b plays and is on top of the history
    // Set only after b has played, so that b is in the history for the "previous" rows.
    p.engine.unopenable = {pathOf('b')};
    p.engine.calls.clear();

    if (how == QLatin1StringView("double-click"))
        p.doubleClick(1);
    else if (how == QLatin1StringView("next"))
        QTest::mouseClick(p.w.controls().nextButton, Qt::LeftButton);
    else
        QTest::mouseClick(p.w.controls().previousButton, Qt::LeftButton);
    // Lets a queued step past the failure run before the second Previous click or the checks.
    QCoreApplication::processEvents();
    if (how == QLatin1StringView("previous twice"))
        QTest::mouseClick(p.w.controls().previousButton, Qt::LeftButton);
    QTest::qWait(20); // a wrongly queued step on would have run by now

    QCOMPARE(p.engine.opened(), opens);
    QCOMPARE(p.w.windowTitle(), caption);
    // The message about b has to be still readable when c or a already plays after it.
    const QString notice = p.w.controls().videoArea->strip()->noticeText();
    QVERIFY2(notice.contains(QLatin1StringView("b.wav")) && notice.contains(QLatin1StringView("cannot open")),
             qPrintable(notice));
}

// Removing an entry keeps curIndex and the history on the entries they named:
// Next goes on with the entry after the playing one, and Previous selects the
// entry that played where it now stands.
void tst_Transport::removeKeepsTheCurrentEntry_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<char>("next");
    QTest::addColumn<int>("previousSelects"); // where b stands after the removal, -1 when gone

    // b moves up from row 1 to row 0 and curIndex must follow, so that Next opens c, now at row 1;
    // an unchanged curIndex would skip to d.
    QTest::newRow("an entry before the playing one") << 0 << 'c' << 0;
    // c slides into the row of the removed b. Next must open c there and not step over it to d,
    // and the record of b has no row left.
    QTest::newRow("the playing entry") << 1 << 'c' << -1;
    QTest::newRow("an entry after it") << 3 << 'c' << 1;
}

void tst_Transport::removeKeepsTheCurrentEntry()
{
    QFETCH(int, removed);
    QFETCH(char, next);
    QFETCH(int, previousSelects);

    Player p;
    p.w.playlist().append(musicPaths(4));
    p.doubleClick(1); // b plays; the history holds b
    // The remove button acts on the selected entry, which need not be the playing one.
    p.select(removed);
    QTest::mouseClick(p.w.controls().removeButton, Qt::LeftButton);
    QCOMPARE(p.w.playlist().count(), 3);
    p.engine.calls.clear();

    QTest::mouseClick(p.w.controls().nextButton, Qt::LeftButton);
    QCOMPARE(p.engine.opened(), QStringList{pathOf(next)});
    const QList<int> indexes = p.transport().playedIndexes();
    // One record comes from the double-click and one from Next; the first is the one for b, whose
    // index the removal has to adjust.
    QCOMPARE(indexes.size(), 2);
    QCOMPARE(indexes.first(), previousSelects);
    // -1 marks an entry that is gone; any other index must be a row that exists after the removal.
    for (int index : indexes)
        QVERIFY(index >= -1 && index < p.w.playlist().count());
}

void tst_Transport::play_data()
{
    QTest::addColumn<QString>("before"); // "pause", "stop" or nothing
    QTest::addColumn<int>("select");
    QTest::addColumn<bool>("failPlay");
    QTest::addColumn<QString>("savedMute");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("curIndex");
    QTest::addColumn<QString>("caption");

    const QString play = QStringLiteral("play");
    const QString unmute = QStringLiteral("setMuted false");
    // The paused file resumes whatever is selected: a stays in the caption although c is selected,
    // while curIndex takes the selected row 2.
    QTest::newRow("after pause: resumes, sets curIndex")
        << QStringLiteral("pause") << 2 << false << QString() << QStringList{play, unmute} << 2 << captionOf('a');
    QTest::newRow("after pause, saved mute on")
        << QStringLiteral("pause") << 1 << false << QStringLiteral("On")
        << QStringList{play, QStringLiteral("setMuted true")} << 1 << captionOf('a');
    // After a stop nothing is loaded, so Play opens the selected c. In this case curIndex keeps
    // its 0.
    QTest::newRow("after stop: reopens the selection")
        << QStringLiteral("stop") << 2 << false << QString() << QStringList{opening('c'), unmute} << 0
        << captionOf('c');
    // When the engine refuses to play, Play ends there: no setMuted call follows and curIndex
    // stays 0.
    QTest::newRow("engine fails: ends at once")
        << QStringLiteral("pause") << 2 << true << QStringLiteral("On") << QStringList{play} << 0 << captionOf('a');
    QTest::newRow("nothing selected: mute only")
        << QString() << -1 << false << QString() << QStringList{unmute} << 0 << captionOf('a');
}

void tst_Transport::play()
{
    QFETCH(QString, before);
    QFETCH(int, select);
    QFETCH(bool, failPlay);
    QFETCH(QString, savedMute);
    QFETCH(QStringList, calls);
    QFETCH(int, curIndex);
    QFETCH(QString, caption);

    Player p;
    p.w.playlist().append(musicPaths(3));
    p.doubleClick(0);
    if (before == QLatin1StringView("pause"))
        QTest::mouseClick(p.w.controls().pauseButton, Qt::LeftButton);
    else if (before == QLatin1StringView("stop"))
        QTest::mouseClick(p.w.controls().stopButton, Qt::LeftButton);
    // Play takes the mute state from the store each time, so a value written behind the window's
    // back still shows in the setMuted call.
    savedSettings().setValue(QStringLiteral("Sound/Mute"), savedMute);
    p.select(select);
    // Set after the double-click, so that the setup itself plays normally.
    p.engine.failPlay = failPlay;
    p.engine.calls.clear();
    const QStringList history = p.transport().playedFiles();

    QTest::mouseClick(p.w.controls().playButton, Qt::LeftButton);
    QCOMPARE(p.engine.calls, calls);
    QCOMPARE(p.transport().curIndex(), curIndex);
    QCOMPARE(p.w.windowTitle(), caption);
    // Play adds nothing to the history, whether it resumes, reopens or fails.
    QCOMPARE(p.transport().playedFiles(), history);
}

// Stop leaves nothing loaded and the caption idle; the selection stays, and
// the next Play opens the selected entry afresh, from its start, played once.
void tst_Transport::stopEmptiesTheEngine()
{
    Player p;
    p.w.playlist().append(musicPaths(2));
    p.doubleClick(1);
    QCOMPARE(p.engine.playbackState(), MediaEngine::PlaybackState::Playing);

    p.w.menus().stopAction->trigger();
    QCOMPARE(p.engine.fileName(), QString());
    QCOMPARE(p.engine.playbackState(), MediaEngine::PlaybackState::Stopped);
    QCOMPARE(p.w.windowTitle(), idleCaption);
    QCOMPARE(p.w.selectedIndex(), 1);
    // What the engine was told last about where and how the next file plays.
    const auto last = [&p](const QString &prefix) {
        // Searches from the newest call backwards, because a setting may have been sent several
        // times and the last one counts. If none matches, the empty result fails the comparison.
        for (qsizetype i = p.engine.calls.size() - 1; i >= 0; --i) {
            if (p.engine.calls[i].startsWith(prefix))
                return p.engine.calls[i];
        }
        return QString();
    };
    QCOMPARE(last(QStringLiteral("setStartPosition")), QStringLiteral("setStartPosition 0"));
    QCOMPARE(last(QStringLiteral("setLoopFile")), QStringLiteral("setLoopFile false"));
    QCOMPARE(last(QStringLiteral("setAutoRewind")), QStringLiteral("setAutoRewind false"));

    // Forgets the first open of b, so opened() shows that Play opened the selected entry exactly
    // once.
    p.engine.calls.clear();
    QTest::mouseClick(p.w.controls().playButton, Qt::LeftButton);
    QCOMPARE(p.engine.opened(), QStringList{p.w.playlist().path(1)});
    QCOMPARE(p.engine.playbackState(), MediaEngine::PlaybackState::Playing);
}

void tst_Transport::buttonsAndMenuItemsRunTheOperations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("firstCall");

    // The first two columns are object names: findChild looks up the button and the menu action by
    // them.
    QTest::newRow("play") << "playButton" << "playAction" << "play";
    QTest::newRow("pause") << "pauseButton" << "pauseAction" << "pause";
    QTest::newRow("stop") << "stopButton" << "stopAction" << "stop";
    QTest::newRow("next") << "nextButton" << "nextAction" << opening('c');
    // Previous gives b and not a, because the double-click on b has put b itself on top of the
    // history.
    QTest::newRow("previous") << "previousButton" << "previousAction" << opening('b');
}

void tst_Transport::buttonsAndMenuItemsRunTheOperations()
{
    QFETCH(QString, button);
    QFETCH(QString, item);
    QFETCH(QString, firstCall);

    // Each way gets a fresh Player, so the menu pass does not start from what the button pass left
    // behind.
    for (bool viaMenu : {false, true}) {
        Player p;
        p.w.playlist().append(musicPaths(3));
        p.doubleClick(1);
        p.engine.calls.clear();
        if (viaMenu)
            p.w.findChild<QAction *>(item)->trigger();
        else
            QTest::mouseClick(p.w.findChild<PictureButton *>(button), Qt::LeftButton);
        // Must come before first(), which requires a list that is not empty; a failed check leaves
        // the test here.
        QVERIFY(!p.engine.calls.isEmpty());
        // Only the first call is compared, since an operation may send more: Play sends setMuted
        // after play.
        QCOMPARE(p.engine.calls.first(), firstCall);
    }
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Transport)
#include "tst_transport.moc"

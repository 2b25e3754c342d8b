#include "app/playerwindow.h"
#include "engine/mpvengine.h"
#include "filebytes.h"
#include "mediafiles.h"
#include "modalaction.h"
#include "playback/transport.h"
#include "playlisteditor/playlisteditor.h"
#include "programnames.h"
#include "recordingengine.h"
#include "silentengine.h"
#include "storage/playlistfile.h"
#include "storage/settingsstore.h"
#include "widgets/playlistview.h"
#include "userfolders.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

namespace {

void select(PlayerWindow &w, int row)
{
    w.controls().playlistView->setCurrentIndex(w.playlist().index(row));
}

// Save playlist is answered with file; no file is chosen to open.
void answerSaveWith(PlaylistEditor &editor, const QString &file)
{
    editor.setDialogs([](QWidget *, const QString &, const QString &) { return QString(); },
                      [file](QWidget *, const QString &, const QString &) { return file; });
}

// Names that are plain file names to the program, however they look to a shell or a parser.
const QStringList awkwardNames{
    QStringLiteral("quote\"d \"name\".wav"), QStringLiteral("semi;colon; rm -rf x.wav"),
    QStringLiteral("it's 'single'.wav"),    QStringLiteral("  spaces around  .wav"),
    QStringLiteral("back\\slash.wav"),      QStringLiteral("#hash=equals[section].wav"),
    QStringLiteral("%41 percent, comma.wav"), QStringLiteral("ünïcödé ✓ 音.wav"),
    QStringLiteral("-"),                    QStringLiteral("@at sign.wav"),
};

} // namespace

// Entries that cannot play fail alone: the rest of the list plays on, in its
// order, and every name is kept as it was.
class tst_BadEntries final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void failingEntriesAreSkipped_data();
    void failingEntriesAreSkipped();
    void everyEntryFailingStopsAfterOneRound_data();
    void everyEntryFailingStopsAfterOneRound();
    void aLongListOfFailuresDoesNotNest();
    void realEngineSkipsWhatItCannotOpen();
    void namesAreSavedBackByteForByte();
    void aNameWithALineBreakSurvivesTheStore();

private:
    std::unique_ptr<UserFolders> m_folders;
};

void tst_BadEntries::failingEntriesAreSkipped_data()
{
    QTest::addColumn<QString>("mode"); // the menu item checked, "" for list order
    QTest::addColumn<int>("ends");     // ends of the files that play
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("list order")
        << "" << 3 << QStringList{"/a.wav", "/bad1", "/c.wav", "/bad2", "/bad3", "/f.wav", "/bad4"};
    QTest::newRow("repeat playlist goes round")
        << "repeatPlaylistAction" << 4
        << QStringList{"/a.wav", "/bad1", "/c.wav", "/bad2", "/bad3", "/f.wav", "/bad4", "/a.wav", "/bad1", "/c.wav"};
}

void tst_BadEntries::failingEntriesAreSkipped()
{
    QFETCH(QString, mode);
    QFETCH(int, ends);
    QFETCH(QStringList, opened);
    RecordingEngine engine;
    engine.unopenable = {"/bad1", "/bad2", "/bad3", "/bad4"};
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    w.playlist().append({"/a.wav", "/bad1", "/c.wav", "/bad2", "/bad3", "/f.wav", "/bad4"});
    if (!mode.isEmpty())
        w.findChild<QAction *>(mode)->trigger();
    select(w, 0);
    w.menus().playAction->trigger();
    for (int i = 0; i < ends; ++i) {
        // The skips run from the event loop: a file plays once they are done.
        QTRY_VERIFY(!engine.fileName().isEmpty());
        engine.finishPlaying();
    }
    QTRY_COMPARE(engine.opened(), opened);
    QCOMPARE(w.playlist().path(w.selectedIndex()), opened.last());
}

void tst_BadEntries::everyEntryFailingStopsAfterOneRound_data()
{
    QTest::addColumn<QString>("mode");
    // The opens, in order; "?" is any entry (shuffle's choice).
    QTest::addColumn<QStringList>("opens");
    // How many the user's next Play then opens: from the entry the round
    // ended on, another round, or what is left before the list's end.
    QTest::addColumn<int>("again");
    QTest::newRow("repeat playlist") << "repeatPlaylistAction" << QStringList{"/1", "/2", "/3", "/4"} << 4;
    QTest::newRow("shuffle") << "shuffleAction" << QStringList{"/1", "?", "?", "?"} << 4;
    // The same file again would fail again: it is not retried.
    QTest::newRow("repeat current file") << "repeatFileAction" << QStringList{"/1"} << 1;
    QTest::newRow("list order") << "" << QStringList{"/1", "/2", "/3", "/4"} << 1;
}

void tst_BadEntries::everyEntryFailingStopsAfterOneRound()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, opens);
    QFETCH(int, again);
    RecordingEngine engine;
    engine.failOpen = true;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    w.playlist().append({"/1", "/2", "/3", "/4"});
    if (!mode.isEmpty())
        w.findChild<QAction *>(mode)->trigger();
    select(w, 0);
    w.menus().playAction->trigger();
    // The engine reports each failure inside openFile and the transport
    // takes it up queued, one open an event-loop turn: the round is over
    // once the posted events are all delivered.
    const auto settle = [] {
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::sendPostedEvents();
    };
    settle();
    // Play's own open and one round after it, one open an entry; then it rests.
    QStringList seen = engine.opened();
    for (qsizetype i = 0; i < std::min(seen.size(), opens.size()); ++i) {
        if (opens[i] == QLatin1StringView("?") && QStringList{"/1", "/2", "/3", "/4"}.contains(seen[i]))
            seen[i] = QStringLiteral("?");
    }
    QCOMPARE(seen, opens);
    QTest::qWait(100);
    QCOMPARE(engine.opened().size(), opens.size());

    // The user's next Play starts a new round.
    w.menus().playAction->trigger();
    settle();
    QCOMPARE(engine.opened().size(), opens.size() + again);
}

void tst_BadEntries::aLongListOfFailuresDoesNotNest()
{
    constexpr int entries = 20000;
    RecordingEngine engine;
    engine.failOpen = true;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QStringList paths;
    for (int i = 0; i < entries; ++i)
        paths.append(QStringLiteral("/gone/%1.wav").arg(i));
    w.playlist().append(paths);
    w.menus().repeatPlaylistAction->trigger();
    select(w, 0);
    w.menus().playAction->trigger();
    // A bound, not a wait: a sanitizer build on a busy machine needs most of it.
    QTRY_COMPARE_WITH_TIMEOUT(engine.opened().size(), entries, 90000);
    QTest::qWait(50);
    QCOMPARE(engine.opened().size(), entries);
}

void tst_BadEntries::realEngineSkipsWhatItCannotOpen()
{
    const QDir dir(m_folders->path());
    QStringList good;
    for (const QString &name : QStringList{"first.wav"} + awkwardNames + QStringList{"new\nline.wav"}) {
        good.append(dir.filePath(name));
        QVERIFY2(testmedia::writeWav(good.last(), 0.15, 8000), qPrintable(good.last()));
    }
    QVERIFY(dir.mkdir(QStringLiteral("folder.wav")));
    const QStringList bad{dir.filePath("missing.wav"), dir.filePath("folder.wav"),
                          QStringLiteral("av://lavfi:sine"), QStringLiteral("lavfi://sine"),
                          QStringLiteral("edl://%1").arg(good.first()), QStringLiteral("memory://RIFF"),
                          QStringLiteral("fd://0"), QStringLiteral("mf://%1").arg(good.first())};
    // Good and bad in turn, a bad one last; the list is played in list order.
    QStringList list;
    for (qsizetype i = 0; i < std::max(good.size(), bad.size()); ++i) {
        if (i < good.size())
            list.append(good[i]);
        if (i < bad.size())
            list.append(bad[i]);
    }

    MpvEngine engine(silentEngineOptions());
    QVERIFY2(engine.isAvailable(), qPrintable(engine.unavailableReason()));
    // Connected before the window's transport, so each end names the file that ended.
    QStringList ended;
    QStringList failed;
    connect(&engine, &MediaEngine::endOfStream, this, [&] { ended.append(engine.fileName()); });
    connect(&engine, &MediaEngine::openFailed, this, [&](const QString &path) { failed.append(path); });
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    w.playlist().append(list);
    select(w, 0);
    w.menus().playAction->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(ended.size() + failed.size(), list.size(), 30000);
    QTest::qWait(500); // and nothing more
    QCOMPARE(ended, good);
    QCOMPARE(failed, bad);
    QCOMPARE(w.selectedIndex(), int(list.size()) - 1);
}

void tst_BadEntries::namesAreSavedBackByteForByte()
{
    const QString list = m_folders->path() + QStringLiteral("/names.odv");
    QStringList names;
    for (const QString &name : awkwardNames)
        names.append(QStringLiteral("/music/") + name);
    names.append(QStringLiteral("relative/") + awkwardNames.first());
    QByteArray expected;
    for (const QString &name : names)
        expected += name.toUtf8() + "\r\n";
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        w.playlist().append(names);
        PlaylistEditor &editor = *w.findChild<PlaylistEditor *>();
        answerSaveWith(editor, list);
        editor.saveList();
        editor.waitForSaves();
        QCOMPARE(readBytes(list), expected);
        editor.loadPlaylist(list, false);
        // The relative line is read as relative to the list's folder.
        names.last() = m_folders->path() + u'/' + names.last();
        QCOMPARE(w.playlist().paths(), names);
        w.close(); // into the settings store
    }
    QCOMPARE(SettingsStore().readPlaylist(), names);
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QCOMPARE(w.playlist().paths(), names);
}

// No line of a playlist file can hold a line break: Save playlist says so
// and leaves the old file whole. The settings store keeps the name.
void tst_BadEntries::aNameWithALineBreakSurvivesTheStore()
{
    const QString list = m_folders->path() + QStringLiteral("/old.odv");
    QVERIFY(writeBytes(list, "/old/one.wav\r\n"));
    const QStringList names{QStringLiteral("/music/a.wav"), QStringLiteral("/music/two\nlines.wav"),
                            QStringLiteral("/music/cr\ronly.wav")};
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        w.playlist().append(names);
        PlaylistEditor &editor = *w.findChild<PlaylistEditor *>();
        answerSaveWith(editor, list);
        QStringList told;
        ModalAction<QMessageBox> box([&](QMessageBox &b) {
            told.append(b.text());
            b.accept();
        });
        editor.saveList();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("line break")), qPrintable(told.first()));
        QCOMPARE(readBytes(list), QByteArray("/old/one.wav\r\n"));
        w.close();
    }
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QCOMPARE(w.playlist().paths(), names);
}

QTEST_MAIN(tst_BadEntries)
#include "tst_badentries.moc"

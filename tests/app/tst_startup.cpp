/*
 * Starts a PlayerWindow with given arguments and stored settings, looks at the window that
 * results, then ends it and reads the store back. A recording engine stands in for playback, so a
 * test can ask what was opened, muted or stopped. The settings have to be written before start is
 * called, and what an exit saved is read only after the window is gone. For the rule of one
 * running instance the program starts itself again as a child, which main sends down a path of its
 * own.
 */
#include "app/playerwindow.h"
#include "filebytes.h"
#include "modalcloser.h"
#include "programnames.h"
#include "recordingengine.h"
#include "rowtexts.h"
#include "storage/playlistfile.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "storedplaylist.h"
#include "widgets/picturebutton.h"
#include "userfolders.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace sk = settingskeys;

namespace {

// The default left edge, 4980 twips, moved left where the screen is too narrow
// for the whole default window.
int defaultLeft()
{
    // right() is the last pixel inside the area, so one is added to get the edge. On an area 800
    // wide from 0 this gives 799 + 1 - 519 = 281, less than 332, and the window moves left; at
    // 1024 it gives 505 and 332 stands.
    return std::min(332, QGuiApplication::primaryScreen()->availableGeometry().right() + 1 - 519);
}

} // namespace

class tst_Startup final : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void playlistFileOnCommandLine();
    void mediaFileOnCommandLine();
    void onlyQuotesRestoresSavedPlaylist();
    void emptyStoreGivesDefaultWindow();
    void restoresSavedPlaylistAndGeometry();
    void unreadablePlaylistIsTold();
    void savedStatesAreApplied_data();
    void savedStatesAreApplied();
    void exitSavesEverything();
    void exitWithEmptyListLeavesNoPlaylistSection();
    void minimisedExitKeepsTheGeometryAndSavesTheRest();
    void argumentAfterCompactExitUsesFullViewSizes();
    void secondInstanceEndsAtOnce();

private:
    // Made anew for each test function and each data row, so that settings stored by one do not
    // reach the next.
    std::unique_ptr<UserFolders> m_folders;
};

void tst_Startup::playlistFileOnCommandLine()
{
    const QString list = m_folders->path() + QStringLiteral("/Party.ODV");
    QCOMPARE(playlistfile::write(list, {QStringLiteral("C:\\Music\\MY SONG.MP3"), QStringLiteral("/x/b.wav")}),
             QString());
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({list}));
    // A row shows its number and the file name without its folder, the first letter large and the
    // rest small. The backslashes of the first path count as separators, so MY SONG.MP3 becomes My
    // song.mp3.
    QCOMPARE(rowTexts(w.playlist()), (QStringList{QStringLiteral("1. My song.mp3"), QStringLiteral("2. B.wav")}));
    QCOMPARE(w.selectedIndex(), 0);
    // A playlist is loaded and its first row selected, but nothing plays, so the title stays the
    // bare program name.
    QVERIFY(engine.opened().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Ondavia"));
}

void tst_Startup::mediaFileOnCommandLine()
{
    // The quotes go: the name with them does not exist, the one without does.
    const QString path = m_folders->path() + QStringLiteral("/a.mp3");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({QStringLiteral("\"%1\"").arg(path)}));
    QCOMPARE(rowTexts(w.playlist()), QStringList{QStringLiteral("1. A.mp3")});
    // Only the row's text is changed in its letters; the path kept for opening is exactly the
    // file's.
    QCOMPARE(w.playlist().paths(), QStringList{path});
    QCOMPARE(engine.opened(), QStringList{path});
    QCOMPARE(w.windowTitle(), QStringLiteral("\"%1\" - Ondavia").arg(path));
    QCOMPARE(w.selectedIndex(), 0);
}

void tst_Startup::onlyQuotesRestoresSavedPlaylist()
{
    QVERIFY(storePlaylist({QStringLiteral("/saved.mp3")}));
    RecordingEngine engine;
    PlayerWindow w(engine);
    // An argument of nothing but quotes names no file and counts as none, so the saved list comes
    // back instead of being replaced, and it is not played.
    QVERIFY(w.start({QStringLiteral("\"\"")}));
    QCOMPARE(w.playlist().paths(), QStringList{QStringLiteral("/saved.mp3")});
    QVERIFY(engine.opened().isEmpty());
}

void tst_Startup::emptyStoreGivesDefaultWindow()
{
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QVERIFY(w.playlist().isEmpty());
    // With no rows there is nothing to select, which is -1 and not row 0.
    QCOMPARE(w.selectedIndex(), -1);
    // 15 twips a pixel here; the offscreen platform has no frame. The window
    // is placed wholly on the screen, which may be narrower than 332 + 519.
    QCOMPARE(w.frameGeometry(), QRect(defaultLeft(), 206, 519, 357));
    QVERIFY(!w.menus().compactAction->isChecked());
    QVERIFY(!engine.isMuted());
    QVERIFY(!w.menus().repeatFileAction->isChecked() && !w.menus().repeatPlaylistAction->isChecked() &&
            !w.menus().shuffleAction->isChecked());
    QVERIFY(!w.menus().onTopAction->isChecked());
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void tst_Startup::restoresSavedPlaylistAndGeometry()
{
    QVERIFY(storePlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3"), QStringLiteral("/C.MP3")}));
    {
        SettingsStore store;
        store.writeNumber(sk::size, sk::width, 9000);
        store.writeNumber(sk::size, sk::height, 6000);
        store.writeNumber(sk::size, sk::left, 1500);
        store.writeNumber(sk::size, sk::top, 750);
        // Written out before the window is made, so that start finds the values.
        store.sync();
    }
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QCOMPARE(rowTexts(w.playlist()),
             (QStringList{QStringLiteral("1. A.mp3"), QStringLiteral("2. B.mp3"), QStringLiteral("3. C.mp3")}));
    QCOMPARE(w.selectedIndex(), 0);
    // The stored numbers are twips, 15 to a pixel: 1500 and 750 give the corner 100, 50, and 9000
    // by 6000 gives 600 by 400. The size is that of the frame.
    QCOMPARE(w.frameGeometry(), QRect(100, 50, 600, 400));
}

void tst_Startup::unreadablePlaylistIsTold()
{
    ModalCloser closer;
    RecordingEngine engine;
    PlayerWindow w(engine);
    const QString missing = m_folders->path() + QStringLiteral("/gone.odv");
    // An unreadable list does not stop the program: start still succeeds, and the window opens
    // empty after telling of it.
    QVERIFY(w.start({missing}));
    QTRY_COMPARE(closer.closed.size(), 1);
    QVERIFY(closer.closed[0].text.contains(missing));
    QVERIFY(w.playlist().isEmpty());
    QCOMPARE(w.selectedIndex(), -1);
}

void tst_Startup::savedStatesAreApplied_data()
{
    QTest::addColumn<QString>("mute");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("winPos");
    QTest::addColumn<bool>("muted");
    // The object name of the one play mode item that must be checked; empty where none may be.
    QTest::addColumn<QString>("checkedMode");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("On, RepCurFile, OnTop") << "On" << "RepCurFile" << "OnTop" << true << "repeatFileAction" << true;
    // Stored words count only in their exact case: on does not mute, ontop in the next row does
    // not keep the window on top, and shuffle in the last row checks no item.
    QTest::newRow("on in lower case") << "on" << "Shuffle" << "NotOnTop" << false << "shuffleAction" << false;
    QTest::newRow("Off, RepPlayList") << "Off" << "RepPlayList" << "ontop" << false << "repeatPlaylistAction" << false;
    QTest::newRow("Not Checked") << "" << "Not Checked" << "" << false << "" << false;
    QTest::newRow("mode in other case") << "" << "shuffle" << "" << false << "" << false;
}

void tst_Startup::savedStatesAreApplied()
{
    QFETCH(QString, mute);
    QFETCH(QString, mode);
    QFETCH(QString, winPos);
    {
        SettingsStore store;
        store.write(sk::sound, sk::mute, mute);
        store.write(sk::playMode, sk::playMode, mode);
        store.write(sk::winPos, sk::winPos, winPos);
        store.sync();
    }
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    // Compares with the row's column of that name. The same column is fetched below because the
    // button's picture depends on it as well.
    QTEST(engine.isMuted(), "muted");
    QFETCH(bool, muted);
    QCOMPARE(w.controls().muteButton->picture(),
             muted ? QStringLiteral(":/icons/mute-on.svg") : QStringLiteral(":/icons/mute-off.svg"));
    QFETCH(QString, checkedMode);
    // All three items are compared, not just the expected one, so a second mark left on would be
    // noticed.
    for (QAction *a : {w.menus().repeatFileAction, w.menus().repeatPlaylistAction, w.menus().shuffleAction})
        QCOMPARE(a->isChecked(), a->objectName() == checkedMode);
    QTEST(w.menus().onTopAction->isChecked(), "onTop");
    // The mark alone is not enough: the window itself must have been given the flag.
    QTEST(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), "onTop");
}

void tst_Startup::exitSavesEverything()
{
    QVERIFY(storePlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3"), QStringLiteral("/c.mp3"),
                           QStringLiteral("/d.mp3")}));
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        // Takes out /d.mp3, the last of four, so that the list to be saved is shorter than the one
        // in the store.
        w.playlist().removeAt(3);
        w.menus().exitAction->trigger();
        // The menu's exit must hide the window and stop the engine. Both are checked here, while
        // the two still exist.
        QVERIFY(!w.isVisible());
        QVERIFY(engine.calls.contains(QStringLiteral("stop")));
    }
    const SettingsStore store;
    QCOMPARE(store.readPlaylist(),
             (QStringList{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3"), QStringLiteral("/c.mp3")}));
    // Entries are numbered from 0, so the removed one was stored under 3. Getting the fallback
    // back shows that the old entry was deleted and not left behind the shorter list.
    QCOMPARE(store.read(sk::playListFiles, QStringLiteral("3"), QStringLiteral("none")), QStringLiteral("none"));
    // The default window in twips: 519 * 15 = 7785 wide, 357 * 15 = 5355 high and 206 * 15 = 3090
    // from the top. The left edge depends on the screen, so it is worked out with the same
    // function as before.
    QCOMPARE(store.read(sk::size, sk::width), QStringLiteral("7785"));
    QCOMPARE(store.read(sk::size, sk::height), QStringLiteral("5355"));
    QCOMPARE(store.read(sk::size, sk::left), QString::number(defaultLeft() * 15));
    QCOMPARE(store.read(sk::size, sk::top), QStringLiteral("3090"));
    QCOMPARE(store.read(sk::view, sk::compact), QStringLiteral("0"));
}

void tst_Startup::exitWithEmptyListLeavesNoPlaylistSection()
{
    QVERIFY(storePlaylist({QStringLiteral("/a.mp3")}));
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        w.playlist().clear();
        w.close();
    }
    // Looks at the raw file, since a section that was kept but left empty must be found too.
    QVERIFY(!readBytes(m_folders->settingsFile()).contains("PlayListFiles"));
}

// A minimised window's geometry is unreliable, so the stored one stays; the
// session's playlist and view are saved as at any exit (a logout with the
// player minimised loses nothing).
void tst_Startup::minimisedExitKeepsTheGeometryAndSavesTheRest()
{
    QVERIFY(storePlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}));
    {
        SettingsStore store;
        store.writeNumber(sk::size, sk::width, 9000);
        store.writeNumber(sk::size, sk::height, 6000);
        store.writeNumber(sk::size, sk::left, 300);
        store.writeNumber(sk::size, sk::top, 450);
        store.sync();
    }
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        w.playlist().removeAt(1);
        w.showMinimized();
        // The state may arrive only with a later event, so it is awaited; closing earlier could
        // test the exit of a normal window.
        QTRY_VERIFY(w.isMinimized());
        w.close();
    }
    const SettingsStore store;
    QCOMPARE(store.readPlaylist(), QStringList{QStringLiteral("/a.mp3")});
    // The four numbers must come back as they were written, neither replaced by the defaults nor
    // by what the minimised window reports. The compact entry was not there before, so finding it
    // shows that the rest was indeed saved.
    QCOMPARE(store.read(sk::size, sk::width), QStringLiteral("9000"));
    QCOMPARE(store.read(sk::size, sk::height), QStringLiteral("6000"));
    QCOMPARE(store.read(sk::size, sk::left), QStringLiteral("300"));
    QCOMPARE(store.read(sk::size, sk::top), QStringLiteral("450"));
    QCOMPARE(store.read(sk::view, sk::compact), QStringLiteral("0"));
}

void tst_Startup::argumentAfterCompactExitUsesFullViewSizes()
{
    {
        SettingsStore store;
        store.write(sk::view, sk::compact, sk::compactOn);
        // The two views keep separate sizes. In pixels the compact one is 200 by 160 and the full
        // one 600 by 400, so the size checked below tells which pair was used.
        store.writeNumber(sk::size, sk::compactWidth, 3000);
        store.writeNumber(sk::size, sk::compactHeight, 2400);
        store.writeNumber(sk::size, sk::width, 9000);
        store.writeNumber(sk::size, sk::height, 6000);
        store.sync();
    }
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        // A file argument brings up the full view although the store says compact. The exit then
        // stores 0, so the next start is not compact either.
        QVERIFY(w.start({QStringLiteral("/music/a.mp3")}));
        QVERIFY(!w.menus().compactAction->isChecked());
        QCOMPARE(w.frameGeometry().size(), QSize(600, 400));
        w.close();
    }
    QCOMPARE(SettingsStore().read(sk::view, sk::compact), QStringLiteral("0"));
}

void tst_Startup::secondInstanceEndsAtOnce()
{
    // The running instance is this process; the second is a child process
    // started on the same user folders.
    RecordingEngine engine;
    // Held by pointer because the first instance has to end in the middle of the test.
    auto first = std::make_unique<PlayerWindow>(engine);
    QVERIFY(first->start({}));
    // Read after start, so that anything the first window wrote is already in it. A refused
    // instance must leave the settings file byte for byte as it was.
    const QByteArray before = readBytes(m_folders->settingsFile());

    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-instance")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 3); // start refused: another instance runs
    QCOMPARE(readBytes(m_folders->settingsFile()), before);

    // A lock left by a killed instance does not block the next start.
    first.reset();
    QProcess killed;
    killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-instance"), QStringLiteral("--hang")});
    // The child writes its line only after start succeeded, so waiting for it makes sure that the
    // kill falls while the child holds the lock. A killed process gets no chance to give it back
    // itself.
    QVERIFY(killed.waitForReadyRead(10000));
    killed.kill();
    QVERIFY(killed.waitForFinished(5000));
    QProcess next;
    next.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-instance")});
    QVERIFY(next.waitForFinished(10000));
    QCOMPARE(next.exitCode(), 0);
}

// Runs as the second instance when asked to: exits 3 when start refused to
// start, 0 when it started (or, with --hang, says so and waits to be killed).
static int runAsInstance(int argc, char **argv)
{
    // Has to be set before the QApplication is made, which chooses its platform then. The child so
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordingEngine engine;
    PlayerWindow w(engine);
    if (!w.start({}))
        return 3;
    if (QCoreApplication::arguments().contains(QStringLiteral("--hang"))) {
        QFile out;
        (void)out.open(stdout, QIODevice::WriteOnly);
        out.write("started\n");
        // The parent waits for this line; left in the buffer it would not arrive, and the wait
        // would run into its time limit.
        out.flush();
        return QApplication::exec();
    }
    return 0;
}

int main(int argc, char **argv)
{
    nameApplication();
    // Looks through all the arguments, as --hang may come along. The child's path is taken before
    // the QApplication below because runAsInstance makes its own, and a process may have only one.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--second-instance") == 0)
            return runAsInstance(argc, argv);
    }
    QApplication app(argc, argv);
    tst_Startup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"

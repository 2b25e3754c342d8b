// The media controls on a private session bus: a client on its own connection
// (and playerctl, the desktop's command-line client) drives the window, and
// what it is told through PropertiesChanged follows the window's state.
#include "app/playerwindow.h"
#include "mprisclient.h"
#include "mpris/mprisservice.h"
#include "privatebus.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "storedplaylist.h"
#include "userfolders.h"
#include "video/positionstrip.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

#include <limits>
#include <memory>

namespace sk = settingskeys;

namespace {

// Tests the player's bus interface from both ends within one process: either the window, its menus
// or the engine are worked directly and the outcome is read by a client over the bus, or the
// client calls and the engine's list of calls is read. One private bus serves the whole run, while
// folders, window and client are made anew for a test and taken down by cleanup(). Signals reach
// the client's mirror only while the event loop runs, so a change is awaited there with the QTRY
// macros; a value fetched with get() can be compared at once.
const QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.ondavia");
const QString player = MprisClient::playerInterface;
// The track id expected while nothing is loaded, both after a start and after Stop. It is also
// sent with SetPosition, which has to ignore it.
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// A started window on the recording engine with the saved playlist /music/a.wav, b.wav …
struct Player
{
    // Entries are named by counting up from the letter a, so 3 gives a.wav, b.wav and c.wav. With
    // 0 an empty playlist is stored, which abilitiesFollowListAndHistory() starts from.
    explicit Player(int entries)
    {
        QStringList paths;
        for (int i = 0; i < entries; ++i)
            paths.append(QStringLiteral("/music/%1.wav").arg(QChar(u'a' + i)));
        // The list is stored before start() is called, and start() is left out when storing fails.
        // Either failure leaves started false for the test to check.
        started = storePlaylist(paths) && w.start({});
    }

    // Finds the service among the window's child objects and uses it unchecked, so the window must
    // already have made one.
    QString busName() { return w.findChild<MprisService *>()->busName(); }

    // Declared before the window that is built on it: members are destroyed in reverse order, so
    // the engine is still there while the window goes.
    RecordingEngine engine;
    PlayerWindow w{engine};
    bool started = false;
};

// Returns the types from the first line that starts with MimeType=, or an empty list when the file
// can't be opened or has no such line. rootInterface() fails on an empty list, since it expects to
// find the playlist type in it.
QStringList desktopEntryMimeTypes()
{
    QFile file(QStringLiteral(ONDAVIA_DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // The prefix is 9 characters long, which is what mid() cuts off below. Skipping empty
        // parts drops the piece that a semicolon at the end of the line would leave.
        if (line.startsWith(QLatin1StringView("MimeType=")))
            return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Opens the menu and clicks the item with the mouse, as the user does.
void clickInMenu(QMenu &menu, QAction *item)
{
    // popup() returns at once, where exec() would block until the menu closed and the click below
    // would never be sent.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // The item's place is asked for once the menu is on screen and laid out. The item must belong
    // to this menu, or its rectangle would be empty.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
    QTRY_VERIFY(!menu.isVisible());
}

} // namespace

// Holds what a single test needs in pointers, so that a test can drop its player or client early
// and look at what remains, as the volume test and the instance name test do.
class tst_Mpris final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rootInterface();
    void transportFollowsWindow();
    void statusAtEndOfFile_data();
    void statusAtEndOfFile();
    void playModesFollowMenuAndBus();
    void lengthAndSeeking();
    void anySeekIsClampedOrIgnored_data();
    void anySeekIsClampedOrIgnored();
    void badPropertyWritesAreRefused_data();
    void badPropertyWritesAreRefused();
    void volumeIsHeldToItsRange_data();
    void volumeIsHeldToItsRange();
    void abilitiesFollowListAndHistory();
    void tagsAndEverySeekReachTheBus();
    void playerctlDrivesWindow();
    void raiseAndQuit();
    void takenNameGivesInstanceName();

private:
    // A player for the test and a client following it.
    bool start(int entries);

    // Made once for the whole run and not reset in cleanup(). As the first of the four it is
    // destroyed last, after anything that is still connected to it.
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<UserFolders> m_folders;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<MprisClient> m_client;
};

void tst_Mpris::initTestCase()
{
    nameApplication();
    // Has to come before the first Player: Qt keeps one shared session bus connection for the
    // process, and one opened earlier would go on talking to another bus.
    m_bus = std::make_unique<PrivateBus>();
    // A failure here makes Qt Test skip the test functions, so they needn't check the bus
    // themselves.
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon could not be started (package dbus-daemon)");
}

void tst_Mpris::init()
{
    // Runs before each data row too, not just once per test function. The volume test depends on
    // that: it expects volume 1 at the start of a row although the row before saved another level.
    m_folders = std::make_unique<UserFolders>();
}

void tst_Mpris::cleanup()
{
    // The client goes first, then the window, and the folders last, so that they are still in
    // place while the window is destroyed. Resetting an empty pointer does nothing, so tests that
    // never called start() or have already dropped a player need no special case.
    m_client.reset();
    m_player.reset();
    m_folders.reset();
}

// The player comes first, because follow() reads the properties from a service that has to be on
// the bus by then. The client looks for the plain service name, so a player that had to take
// another name needs a client of its own. follow() is not tried when the window failed to start.
bool tst_Mpris::start(int entries)
{
    m_player = std::make_unique<Player>(entries);
    m_client = std::make_unique<MprisClient>(m_bus->address(), serviceName);
    return m_player->started && m_client->follow();
}

void tst_Mpris::rootInterface()
{
    QVERIFY(start(1));
    QCOMPARE(m_player->busName(), serviceName);
    const QString root = MprisClient::rootInterface;
    QCOMPARE(m_client->get(root, QStringLiteral("Identity")).toString(), QStringLiteral("Ondavia"));
    QCOMPARE(m_client->get(root, QStringLiteral("DesktopEntry")).toString(),
             QStringLiteral("io.github.ondavia.Ondavia"));
    QCOMPARE(m_client->get(root, QStringLiteral("CanQuit")).toBool(), true);
    QCOMPARE(m_client->get(root, QStringLiteral("CanRaise")).toBool(), true);
    QCOMPARE(m_client->get(root, QStringLiteral("HasTrackList")).toBool(), false);

    // The types offered on the bus are the media types the desktop entry opens.
    QStringList fromEntry = desktopEntryMimeTypes();
    // removeAll() returns how many it took out, so this demands that the playlist type is listed
    // exactly once, and also removes it before the comparison with the bus.
    QVERIFY(fromEntry.removeAll(QStringLiteral("application/x-ondavia-playlist")) == 1);
    // Lists are compared in order, so the types must come over the bus in the same sequence as in
    // the desktop entry.
    QCOMPARE(m_client->get(root, QStringLiteral("SupportedMimeTypes")).toStringList(), fromEntry);

    // No waiting is needed here: the mirror was filled by follow() inside start(), and nothing has
    // changed since. The list has an entry, but nothing is loaded yet.
    QCOMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    QCOMPARE(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString(), noTrack);
}

void tst_Mpris::transportFollowsWindow()
{
    QVERIFY(start(3));
    struct Step
    {
        const char *method;
        const char *status;
        const char *title; // "" when nothing is loaded
        const char *engineCall;
    };
    // The steps form one session, each starting from the state the one before left, so a row can't
    // be moved or dropped on its own. After Stop nothing is loaded, yet PlayPause opens b.wav
    // again, the entry that was playing last.
    const Step steps[] = {
        {"Play", "Playing", "A.wav", "openFile /music/a.wav"},
        {"Pause", "Paused", "A.wav", "pause"},
        {"PlayPause", "Playing", "A.wav", "play"},
        {"Next", "Playing", "B.wav", "openFile /music/b.wav"},
        {"PlayPause", "Paused", "B.wav", "pause"},
        {"Next", "Playing", "C.wav", "openFile /music/c.wav"},
        {"Previous", "Playing", "B.wav", "openFile /music/b.wav"},
        {"Stop", "Stopped", "", "unload"},
        {"PlayPause", "Playing", "B.wav", "openFile /music/b.wav"},
        // The window's own buttons are followed as well.
        {"pauseButton", "Paused", "B.wav", "pause"},
        {"playButton", "Playing", "B.wav", "play"},
    };
    QStringList trackIds;
    for (const Step &step : steps) {
        // Only the calls made after this point are searched, so the pause of an early step can't
        // stand in for a missing one later. A step may make other calls besides the one named.
        const qsizetype callsBefore = m_player->engine.calls.size();
        const QString method = QString::fromLatin1(step.method);
        // Names ending in Button are the object names of widgets in the window; the others are
        // sent as methods over the bus.
        if (method.endsWith(QLatin1StringView("Button")))
            m_player->w.findChild<QAbstractButton *>(method)->click();
        else
            QCOMPARE(m_client->call(method).type(), QDBusMessage::ReplyMessage);
        // Needs no waiting: click() runs its handlers before it returns, and a bus method has been
        // carried out by the time its reply is here.
        QVERIFY2(m_player->engine.calls.mid(callsBefore).contains(QString::fromLatin1(step.engineCall)), step.method);
        // What the signals told and what is read afresh both show the window's state.
        QTRY_COMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), QString::fromLatin1(step.status));
        QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(),
                     QString::fromLatin1(step.title));
        QCOMPARE(m_client->get(player, QStringLiteral("PlaybackStatus")).toString(),
                 QString::fromLatin1(step.status));
        // Comes after the waits above, which let the mirror catch up; before that, the fresh map
        // could be newer than the mirrored one.
        QCOMPARE(m_client->get(player, QStringLiteral("Metadata")).toMap(),
                 m_client->shown(QStringLiteral("Metadata")).toMap());
        // One id is added for each step, so an index into trackIds is the index of a step. The
        // checks after the loop rely on this.
        trackIds.append(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString());
    }
    QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:url")).toString(),
             QStringLiteral("file:///music/b.wav"));
    // Each file opened is a track of its own; pausing and resuming keep it.
    QCOMPARE(trackIds[0], trackIds[2]);
    // Step 3 is the first opening of b.wav and step 6 the return to it with Previous. Their ids
    // must differ although the file is the same, so an id stands for one opening and not for a
    // path.
    QVERIFY(trackIds[3] != trackIds[2]);
    QVERIFY(trackIds[6] != trackIds[3]);
    QCOMPARE(trackIds[7], noTrack);
    QVERIFY(trackIds[8].startsWith(QLatin1StringView("/io/github/ondavia/Ondavia/track/")));
}

void tst_Mpris::statusAtEndOfFile_data()
{
    // How often Next is triggered before the file ends: 0 leaves a.wav playing with b.wav to come,
    // 1 moves to b.wav, the last of the two entries.
    QTest::addColumn<int>("nexts");
    QTest::addColumn<QString>("modeItem"); // the Play menu item checked before the end, if any
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("newTrack");

    QTest::newRow("list order, more to come") << 0 << QString() << "Playing" << "B.wav" << true;
    QTest::newRow("list order, last entry") << 1 << QString() << "Paused" << "B.wav" << false;
    QTest::newRow("repeat playlist, last entry") << 1 << "repeatPlaylistAction" << "Playing" << "A.wav" << true;
    // Repeating the file keeps its track id, whereas going on to another entry gives a new one.
    QTest::newRow("repeat current file") << 1 << "repeatFileAction" << "Playing" << "B.wav" << false;
    // Which entry shuffle picks is not fixed, so the title is left empty and isn't compared. The
    // track id still has to change.
    QTest::newRow("shuffle") << 1 << "shuffleAction" << "Playing" << "" << true;
}

void tst_Mpris::statusAtEndOfFile()
{
    QFETCH(int, nexts);
    QFETCH(QString, modeItem);
    QFETCH(QString, status);
    QFETCH(QString, title);
    QFETCH(bool, newTrack);

    QVERIFY(start(2));
    const PlayerMenus &menus = m_player->w.menus();
    QCOMPARE(m_client->call(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    for (int i = 0; i < nexts; ++i)
        menus.nextAction->trigger();
    // The rows hold names instead of actions because the data function runs before any window
    // exists. A name missing from this table would give a null action, so a new mode must be added
    // in both places.
    const QHash<QString, QAction *> items{{QStringLiteral("repeatPlaylistAction"), menus.repeatPlaylistAction},
                                          {QStringLiteral("repeatFileAction"), menus.repeatFileAction},
                                          {QStringLiteral("shuffleAction"), menus.shuffleAction}};
    if (!modeItem.isEmpty())
        items.value(modeItem)->trigger();
    // Waits until the mirror shows the file that is about to end, counted up from A: with nexts 1
    // that is B.wav. Otherwise the id noted below could belong to the track before.
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(),
                 QStringLiteral("%1.wav").arg(QChar(u'A' + nexts)));
    QCOMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    const QString track = m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString();

    m_player->engine.finishPlaying();
    QTest::qWait(20); // for what the end changes to reach the client
    // Where a row expects the old status and track to stay, as when repeating the file, this would
    // pass at once on the old values. The pause above gives an unwanted change the time to show up
    // first.
    QTRY_COMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), status);
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString() != track, newTrack);
    if (!title.isEmpty())
        QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(), title);
}

void tst_Mpris::playModesFollowMenuAndBus()
{
    QVERIFY(start(2));
    const PlayerMenus &menus = m_player->w.menus();
    // The route by which a step changes the mode: a click in the Play menu, or a write to one of
    // the two bus properties.
    enum class Via { Menu, LoopStatus, Shuffle };
    struct Step
    {
        Via via;
        QAction *item;       // Menu: the item clicked
        const char *setting; // LoopStatus / Shuffle: the value written on the bus
        const char *loop;
        bool shuffle;
        QAction *checked; // the one item checked afterwards, if any
        QLatin1StringView saved;
    };
    // Each step starts from the mode the last one left. Writing Track replaces the playlist repeat
    // chosen in the menu, and switching shuffle on brings the loop status back to None, as one
    // mode at most is active. The unknown value Sometimes gets an ordinary reply and changes
    // nothing.
    const Step steps[] = {
        {Via::Menu, menus.repeatPlaylistAction, "", "Playlist", false, menus.repeatPlaylistAction, sk::repPlayList},
        {Via::LoopStatus, nullptr, "Track", "Track", false, menus.repeatFileAction, sk::repCurFile},
        {Via::Shuffle, nullptr, "true", "None", true, menus.shuffleAction, sk::shuffle},
        // Loop status None switches a repeat off and leaves shuffle alone.
        {Via::LoopStatus, nullptr, "None", "None", true, menus.shuffleAction, sk::shuffle},
        {Via::LoopStatus, nullptr, "Sometimes", "None", true, menus.shuffleAction, sk::shuffle},
        {Via::Menu, menus.shuffleAction, "", "None", false, nullptr, sk::notChecked},
        {Via::LoopStatus, nullptr, "Playlist", "Playlist", false, menus.repeatPlaylistAction, sk::repPlayList},
        {Via::LoopStatus, nullptr, "None", "None", false, nullptr, sk::notChecked},
    };
    for (const Step &step : steps) {
        const QString setting = QString::fromLatin1(step.setting);
        switch (step.via) {
        case Via::Menu:
            // Clicking an item that is already checked switches it off: the step that clicks
            // shuffle finds it on and leaves no item checked.
            clickInMenu(*menus.playMenu, step.item);
            break;
        case Via::LoopStatus:
            QCOMPARE(m_client->set(player, QStringLiteral("LoopStatus"), setting).type(),
                     QDBusMessage::ReplyMessage);
            break;
        case Via::Shuffle:
            // The row's text is turned into a bool here, since that is what goes over the bus for
            // this property; anything but true means off.
            QCOMPARE(m_client->set(player, QStringLiteral("Shuffle"), setting == QLatin1StringView("true")).type(),
                     QDBusMessage::ReplyMessage);
            break;
        }
        QTRY_COMPARE(m_client->shown(QStringLiteral("LoopStatus")).toString(), QString::fromLatin1(step.loop));
        QTRY_COMPARE(m_client->shown(QStringLiteral("Shuffle")).toBool(), step.shuffle);
        // Checks all three items against the expected one, so a second item left checked fails as
        // well. With a null expected item none may be checked.
        for (QAction *item : {menus.repeatFileAction, menus.repeatPlaylistAction, menus.shuffleAction})
            QCOMPARE(item->isChecked(), item == step.checked);
        // The bus switches modes through the menu's own code, which saves them.
        QCOMPARE(SettingsStore().read(sk::playMode, sk::playMode), QString(step.saved));
    }
}

void tst_Mpris::lengthAndSeeking()
{
    QVERIFY(start(2));
    QCOMPARE(m_client->call(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(), QStringLiteral("A.wav"));
    // The engine has reported no duration yet, and the key must then be absent rather than zero.
    QVERIFY(!m_client->shown(QStringLiteral("Metadata")).toMap().contains(QStringLiteral("mpris:length")));

    m_player->engine.setDuration(4.5);
    // The engine counts in seconds and the bus in microseconds, so 4.5 becomes 4500000.
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("mpris:length")).toLongLong(), 4500000);
    // Time moving on with the same length, or Play while playing, tells the bus nothing.
    const int signalsSoFar = m_client->changeSignals();
    for (int i = 0; i < 5; ++i)
        emit m_player->engine.timeChanged(i, 4.5);
    m_player->w.menus().playAction->trigger();
    // An absence can't be waited for with QTRY, so a fixed time is left for a stray signal to
    // arrive before the counts are compared.
    QTest::qWait(50);
    QCOMPARE(m_client->changeSignals(), signalsSoFar);

    const QDBusObjectPath track(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString());
    QCOMPARE(m_client->call(QStringLiteral("SetPosition"), {QVariant::fromValue(track), qlonglong(2000000)}).type(),
             QDBusMessage::ReplyMessage);
    // 2000000 microseconds reach the engine as 2 seconds. The reply has been received, so the call
    // is already in the list.
    QCOMPARE(m_player->engine.calls.last(), QStringLiteral("setPosition 2"));
    QTRY_COMPARE(m_client->seeked, (QList<qlonglong>{2000000}));
    QCOMPARE(m_client->get(player, QStringLiteral("Position")).toLongLong(), 2000000);

    // A position for another track, or past the end, is ignored.
    const int calls = int(m_player->engine.calls.size());
    m_client->call(QStringLiteral("SetPosition"),
                   {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/io/github/ondavia/Ondavia/track/999"))),
                    qlonglong(1000000)});
    // 9000000 is twice the length of 4500000. SetPosition drops such a value, unlike Seek, which
    // goes on to the next entry.
    m_client->call(QStringLiteral("SetPosition"), {QVariant::fromValue(track), qlonglong(9000000)});
    QCOMPARE(m_player->engine.calls.size(), calls);

    // Seeking relative to the position; past the end is the next entry.
    QCOMPARE(m_client->call(QStringLiteral("Seek"), {qlonglong(-500000)}).type(), QDBusMessage::ReplyMessage);
    // From 2 seconds, half a second back gives 1.5. The next call asks for 1.5 + 10 = 11.5
    // seconds, beyond 4.5, and so opens b.wav.
    QCOMPARE(m_player->engine.calls.last(), QStringLiteral("setPosition 1.5"));
    m_client->call(QStringLiteral("Seek"), {qlonglong(10000000)});
    QCOMPARE(m_player->engine.calls.last(), QStringLiteral("openFile /music/b.wav"));
}

void tst_Mpris::anySeekIsClampedOrIgnored_data()
{
    constexpr qlonglong most = std::numeric_limits<qlonglong>::max();
    constexpr qlonglong least = std::numeric_limits<qlonglong>::min();
    // Stands for a length the engine doesn't know. Comparisons with it are false, so it can't be
    // treated as an ordinary end of the file.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("duration"); // the file's length as the engine reports it
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("track"); // SetPosition: "current", or the path sent
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("engineCall"); // the one call that follows, "" for none
    QTest::addColumn<qlonglong>("seeked");   // what Seeked tells, -1 for nothing

    // Each starts 2 s into the file.
    QTest::newRow("Seek by int64 max: next") << 4.5 << "Seek" << "" << most << "openFile /music/b.wav" << -1LL;
    QTest::newRow("Seek by int64 min: the start") << 4.5 << "Seek" << "" << least << "setPosition 0" << 0LL;
    // 2 s + 2.5 s is exactly the length, which still counts as inside the file. The next row asks
    // for one microsecond more, 4500001, and that already opens the next entry.
    QTest::newRow("Seek to the very end") << 4.5 << "Seek" << "" << 2500000LL << "setPosition 4.5" << 4500000LL;
    QTest::newRow("Seek just past the end") << 4.5 << "Seek" << "" << 2500001LL << "openFile /music/b.wav" << -1LL;
    // With no known end there is nothing to run past, so the sum of 2000000 and the largest int64
    // stays at that largest value instead of wrapping. Divided by a million and printed with six
    // digits, it is 9.22337e+12 seconds.
    QTest::newRow("Seek by int64 max, length unknown")
        << nan << "Seek" << "" << most << "setPosition 9.22337e+12" << most;
    // Here the length itself is too large for an int64 of microseconds and is held to the largest
    // one, so the target doesn't lie beyond it.
    QTest::newRow("Seek by int64 max, absurd length")
        << 1e300 << "Seek" << "" << most << "setPosition 9.22337e+12" << most;
    QTest::newRow("SetPosition to int64 max") << 4.5 << "SetPosition" << "current" << most << "" << -1LL;
    QTest::newRow("SetPosition to int64 min") << 4.5 << "SetPosition" << "current" << least << "" << -1LL;
    QTest::newRow("SetPosition to -1") << 4.5 << "SetPosition" << "current" << -1LL << "" << -1LL;
    QTest::newRow("SetPosition to the length") << 4.5 << "SetPosition" << "current" << 4500000LL
                                               << "setPosition 4.5" << 4500000LL;
    QTest::newRow("SetPosition of no track") << 4.5 << "SetPosition" << noTrack << 0LL << "" << -1LL;
    QTest::newRow("SetPosition of the root") << 4.5 << "SetPosition" << "/" << 0LL << "" << -1LL;
}

// What any client can send: sums that would overflow saturate, before the
// start is the start, past the end is the next track, and a position for
// another track or outside this one changes nothing.
void tst_Mpris::anySeekIsClampedOrIgnored()
{
    QFETCH(double, duration);
    QFETCH(QString, method);
    QFETCH(QString, track);
    QFETCH(qlonglong, value);
    QFETCH(QString, engineCall);
    QFETCH(qlonglong, seeked);

    QVERIFY(start(2));
    QCOMPARE(m_client->call(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    // Brings the engine to 2 seconds by playing rather than by a seek. The list of Seeked signals
    // compared below must hold nothing from this.
    m_player->engine.playOnTo(2);
    m_player->engine.setDuration(duration);
    // The id must be in the mirror before it is sent back as the current track.
    QTRY_VERIFY(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString() != noTrack);
    // A missing length reads as 0 through the default value, which is what the check below expects
    // when the duration is not a number.
    const qlonglong length = m_client->get(player, QStringLiteral("Metadata")).toMap().value(
        QStringLiteral("mpris:length"), qlonglong(0)).toLongLong();
    QCOMPARE(length, duration == 1e300 ? std::numeric_limits<qlonglong>::max() : duration == 4.5 ? 4500000 : 0);
    const qsizetype callsBefore = m_player->engine.calls.size();

    // Seek takes the offset alone. SetPosition takes the track path before it, and the rows for
    // Seek leave the track empty, so nothing is put in front.
    QVariantList arguments{value};
    if (!track.isEmpty()) {
        const QString path =
            track == QLatin1StringView("current") ? m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString()
                                                  : track;
        arguments.prepend(QVariant::fromValue(QDBusObjectPath(path)));
    }
    QCOMPARE(m_client->call(method, arguments).type(), QDBusMessage::ReplyMessage);
    QTest::qWait(20); // for a Seeked signal to arrive
    const QStringList calls = m_player->engine.calls.mid(callsBefore);
    QCOMPARE(calls.isEmpty() ? QString() : calls.first(), engineCall);
    // The list holds all signals since the client was made, so a second Seeked for one call would
    // fail too. No expected position is negative, which leaves -1 free to mean none.
    QCOMPARE(m_client->seeked, seeked < 0 ? QList<qlonglong>{} : QList<qlonglong>{seeked});
    // The position read back is never negative and never wraps.
    QVERIFY(m_client->get(player, QStringLiteral("Position")).toLongLong() >= 0);
}

void tst_Mpris::badPropertyWritesAreRefused_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("refused"); // an error reply; otherwise the write is ignored
    // Left invalid where there is nothing to read back; the test then skips that comparison.
    QTest::addColumn<QVariant>("readBack");

    QTest::newRow("LoopStatus of no kind") << "LoopStatus" << QVariant(QStringLiteral("Sometimes")) << false
                                           << QVariant(QStringLiteral("None"));
    QTest::newRow("LoopStatus empty") << "LoopStatus" << QVariant(QString()) << false
                                      << QVariant(QStringLiteral("None"));
    QTest::newRow("LoopStatus in lower case") << "LoopStatus" << QVariant(QStringLiteral("track")) << false
                                              << QVariant(QStringLiteral("None"));
    QTest::newRow("LoopStatus as a number") << "LoopStatus" << QVariant(5) << false
                                            << QVariant(QStringLiteral("None"));
    // No speed: the rate stays (a speed out of range is held to it instead).
    for (const double rate : {0.0, -1.0, nan, inf})
        QTest::addRow("Rate %g", rate) << "Rate" << QVariant(rate) << false << QVariant(1.0);
    QTest::newRow("Volume not a number") << "Volume" << QVariant(nan) << false << QVariant(1.0);
    // This and the next row name something that can't be written whatever the value, and get an
    // error. The rows above name writable properties with a useless value, which is ignored with
    // an ordinary reply.
    QTest::newRow("Position") << "Position" << QVariant(qlonglong(-1)) << true << QVariant();
    QTest::newRow("no such property") << "Loudness" << QVariant(11) << true << QVariant();
}

// Property writes no player could carry out change nothing: the transport,
// the play mode and the values read back stay as they were.
void tst_Mpris::badPropertyWritesAreRefused()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, refused);
    QFETCH(QVariant, readBack);

    QVERIFY(start(2));
    QCOMPARE(m_client->call(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    // Playing is set up first so that an unwanted stop or pause would be seen; a stopped player
    // would hide it.
    QTRY_COMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    const qsizetype callsBefore = m_player->engine.calls.size();

    const QDBusMessage reply = m_client->set(player, property, value);
    QCOMPARE(reply.type(), refused ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage);
    if (readBack.isValid())
        QCOMPARE(m_client->get(player, property), readBack);
    // The reply is already in, so any call the write had caused would be in this list.
    QCOMPARE(m_player->engine.calls.mid(callsBefore), QStringList());
    QCOMPARE(m_client->get(player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    QCOMPARE(m_client->get(player, QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));
    QCOMPARE(m_client->get(player, QStringLiteral("Shuffle")).toBool(), false);
}

void tst_Mpris::volumeIsHeldToItsRange_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("level"); // per cent, as stored and shown
    QTest::newRow("a half") << 0.5 << 50;
    QTest::newRow("nothing") << 0.0 << 0;
    QTest::newRow("all") << 1.0 << 100;
    // 0.456 is 45.6 per cent, which must become 46; cutting off the fraction would give 45.
    QTest::newRow("to the nearest per cent") << 0.456 << 46;
    QTest::newRow("below the least") << -1.0 << 0;
    QTest::newRow("minus infinity") << -inf << 0;
    QTest::newRow("above the most: no amplifying") << 2.0 << 100;
    QTest::newRow("infinity") << inf << 100;
    // A hundred times this is beyond the range of a double and becomes infinity, so a level worked
    // out before limiting would have no valid int.
    QTest::newRow("the largest double") << 1e308 << 100;
}

// Any volume a client writes is held to 0-1, reaches the engine as a level in
// per cent, is saved as the keys and wheel save it, shown in the strip and
// announced to every client; the play state is untouched.
void tst_Mpris::volumeIsHeldToItsRange()
{
    QFETCH(double, value);
    QFETCH(int, level);
    QVERIFY(start(2));
    QCOMPARE(m_client->get(player, QStringLiteral("Volume")).toDouble(), 1.0);
    // Moves the volume away from its starting value of 1 first, so that the rows ending at 100 per
    // cent need a real change too.
    QCOMPARE(m_client->set(player, QStringLiteral("Volume"), 0.3).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(m_client->shown(QStringLiteral("Volume")).toDouble(), 0.3);

    QCOMPARE(m_client->set(player, QStringLiteral("Volume"), value).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_player->engine.volume(), level);
    QCOMPARE(m_client->get(player, QStringLiteral("Volume")).toDouble(), level / 100.0);
    QTRY_COMPARE(m_client->shown(QStringLiteral("Volume")).toDouble(), level / 100.0);
    // Picks the volume calls out of the rest, so other calls to the engine don't matter; the last
    // one must carry the level already held to its range.
    QCOMPARE(m_player->engine.calls.filter(QStringLiteral("setVolume")).last(),
             QStringLiteral("setVolume %1").arg(level));
    QCOMPARE(SettingsStore().read(sk::sound, sk::volume), QString::number(level));
    QCOMPARE(m_player->w.controls().videoArea->strip()->timeText(), QStringLiteral("Volume %1 %").arg(level));
    QCOMPARE(m_client->get(player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));

    // The next start plays at the saved level.
    m_client.reset();
    m_player.reset();
    // Made once the first window is gone, on the same folders and with an engine of its own, so
    // the level can only come from the settings. It is a local and is destroyed on return, before
    // cleanup() removes the folders.
    Player again(2);
    QVERIFY(again.started);
    QCOMPARE(again.engine.volume(), level);
}

// CanPlay needs a selected entry; CanGoNext an entry Next would open; CanGoPrevious
// the history or an entry above the selection. An empty list can do none.
void tst_Mpris::abilitiesFollowListAndHistory()
{
    // Reads the mirror afresh at each call, so QTRY_COMPARE can repeat it until the signals have
    // arrived. A property the mirror lacks shows as false.
    const auto abilities = [this] {
        QStringList shown;
        for (const char *name : {"CanPlay", "CanGoNext", "CanGoPrevious"})
            shown.append(m_client->shown(QString::fromLatin1(name)).toBool() ? QStringLiteral("true")
                                                                              : QStringLiteral("false"));
        return shown.join(QLatin1Char(' '));
    };
    QVERIFY(start(0));
    QCOMPARE(abilities(), QStringLiteral("false false false"));
    QCOMPARE(m_client->get(player, QStringLiteral("Rate")).toDouble(), 1.0);
    QCOMPARE(m_client->get(player, QStringLiteral("MinimumRate")).toDouble(), 0.25);
    QCOMPARE(m_client->get(player, QStringLiteral("MaximumRate")).toDouble(), 4.0);

    QCOMPARE(m_player->w.openFiles({QStringLiteral("/music/a.wav"), QStringLiteral("/music/b.wav")}), QString());
    QTRY_COMPARE(abilities(), QStringLiteral("true true false")); // a.wav plays, b.wav is next
    m_client->call(QStringLiteral("Next"));
    QTRY_COMPARE(abilities(), QStringLiteral("true false true")); // the last entry, in list order
    // With the playlist repeated, Next from the last entry leads back to the first, so it becomes
    // possible. The second trigger switches this off again for the steps that follow.
    m_player->w.menus().repeatPlaylistAction->trigger();
    QTRY_COMPARE(abilities(), QStringLiteral("true true true"));
    m_player->w.menus().repeatPlaylistAction->trigger();
    // Previous takes a.wav back from the history; Next still goes on from b.wav, the last.
    m_client->call(QStringLiteral("Previous"));
    QTRY_COMPARE(abilities(), QStringLiteral("true false false"));
    QCOMPARE(m_player->engine.fileName(), QStringLiteral("/music/a.wav"));

    // Removing every entry leaves nothing to go to.
    m_player->w.playlist().removeAt(1);
    // The later entry was removed first, so index 0 still means a.wav here.
    m_player->w.playlist().removeAt(0);
    QTRY_COMPARE(abilities(), QStringLiteral("false false false"));
}

// The file's tags, where it has them, name the track; and a seek from the
// strip under the video is told as one from the bus is.
void tst_Mpris::tagsAndEverySeekReachTheBus()
{
    QVERIFY(start(2));
    m_client->call(QStringLiteral("Play"));
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(), QStringLiteral("A.wav"));
    QVERIFY(!m_client->shown(QStringLiteral("Metadata")).toMap().contains(QStringLiteral("xesam:artist")));
    // The values are title, artist and album in that order. Until they come, the title is made
    // from the file name and there is no artist.
    m_player->engine.tagsRead({QStringLiteral("Rain"), QStringLiteral("The Clouds"), QStringLiteral("Weather")});
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(), QStringLiteral("Rain"));
    // No further waiting: the tags travel in the one Metadata property, so the map that brought
    // the new title holds the artist and album too. The artist is a list even with one name.
    QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:artist")).toStringList(),
             QStringList{QStringLiteral("The Clouds")});
    QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:album")).toString(), QStringLiteral("Weather"));
    QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:url")).toString(), QStringLiteral("file:///music/a.wav"));

    m_player->engine.setDuration(10);
    QSlider *slider = m_player->w.controls().videoArea->strip()->slider();
    // The slider takes no clicks until it is enabled, which follows from the length set above.
    QTRY_VERIFY(slider->isEnabled());
    m_player->w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_player->w));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    QTRY_COMPARE(m_client->seeked.size(), 1);
    QCOMPARE(m_client->seeked.first(), m_client->get(player, QStringLiteral("Position")).toLongLong());
    // The middle of a 10 second file is about 5 seconds. The margin of 2 seconds either way allows
    // for how the style lays out the slider.
    QVERIFY(m_client->seeked.first() > 3000000 && m_client->seeked.first() < 7000000);
}

void tst_Mpris::playerctlDrivesWindow()
{
    const QString playerctl = QStandardPaths::findExecutable(QStringLiteral("playerctl"));
    if (playerctl.isEmpty())
        QSKIP("playerctl is not installed (scripts/deps.sh installs it)");
    QVERIFY(start(2));
    // Runs playerctl once and returns its output without the final line break. After 10 seconds it
    // is killed, and whatever it wrote so far is returned, so the comparison in the test fails
    // instead of hanging.
    const auto run = [&](const QStringList &arguments) {
        QProcess process;
        process.start(playerctl, QStringList{QStringLiteral("--player=ondavia")} + arguments);
        // The player answers from this thread: wait with the event loop running.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
            process.kill();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    const QString format = QStringLiteral("{{status}}|{{xesam:title}}|{{xesam:url}}|{{loop}}");

    run({QStringLiteral("play")});
    QCOMPARE(m_player->engine.opened(), QStringList{QStringLiteral("/music/a.wav")});
    QCOMPARE(run({QStringLiteral("metadata"), QStringLiteral("--format"), format}),
             QStringLiteral("Playing|A.wav|file:///music/a.wav|None"));

    run({QStringLiteral("volume"), QStringLiteral("0.5")});
    QCOMPARE(m_player->engine.volume(), 50);
    // playerctl prints the volume with six decimals, hence the exact text.
    QCOMPARE(run({QStringLiteral("volume")}), QStringLiteral("0.500000"));

    run({QStringLiteral("next")});
    run({QStringLiteral("pause")});
    run({QStringLiteral("loop"), QStringLiteral("Track")});
    QVERIFY(m_player->w.menus().repeatFileAction->isChecked());
    // One line shows the outcome of all three commands: next gave b.wav, pause the status, and
    // loop the last field.
    QCOMPARE(run({QStringLiteral("metadata"), QStringLiteral("--format"), format}),
             QStringLiteral("Paused|B.wav|file:///music/b.wav|Track"));
}

void tst_Mpris::raiseAndQuit()
{
    QVERIFY(start(2));
    // Minimized first, so that Raise has something to undo.
    m_player->w.showMinimized();
    QCOMPARE(m_client->call(QStringLiteral("Raise"), {}, MprisClient::rootInterface).type(),
             QDBusMessage::ReplyMessage);
    QVERIFY(!m_player->w.isMinimized());
    QVERIFY(m_player->w.isVisible());

    QCOMPARE(m_client->call(QStringLiteral("Quit"), {}, MprisClient::rootInterface).type(),
             QDBusMessage::ReplyMessage);
    // Awaited, since the window may close only after the reply to Quit has been sent.
    QTRY_VERIFY(!m_player->w.isVisible());
    // As File → Exit: the window's size was saved on the way out.
    QVERIFY(!SettingsStore().read(sk::size, sk::width).isEmpty());
}

void tst_Mpris::takenNameGivesInstanceName()
{
    // Someone else holds the plain name.
    MprisClient other(m_bus->address(), serviceName);
    // Registered on this client's own connection, so the player, which comes on another, finds the
    // name taken.
    QVERIFY(other.bus().interface()->registerService(serviceName).isValid());

    m_player = std::make_unique<Player>(1);
    // The process id is appended: in process 1234 the name would end in .instance1234. start()
    // isn't used here because its client would talk to the plain name.
    const QString instance = serviceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    QCOMPARE(m_player->busName(), instance);
    MprisClient client(m_bus->address(), instance);
    QCOMPARE(client.get(MprisClient::rootInterface, QStringLiteral("Identity")).toString(), QStringLiteral("Ondavia"));

    // The name is given back when the window goes.
    m_player.reset();
    // Asked through the other client's connection, which outlives the player. The bus may learn of
    // the release a little later, so the question is repeated.
    QTRY_VERIFY(!other.bus().interface()->isServiceRegistered(instance).value());
}

QTEST_MAIN(tst_Mpris)
#include "tst_mpris.moc"

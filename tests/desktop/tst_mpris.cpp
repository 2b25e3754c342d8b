// The media controls on a private session bus: a client on its own connection
// (and playerctl, the desktop's command-line client) drives the window, and
// what it is told through PropertiesChanged follows the window's state.
#include "app/frmplayer.h"
#include "mprisclient.h"
#include "mpris/mprisservice.h"
#include "privatebus.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "storedplaylist.h"
#include "userfolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace sk = settingskeys;

namespace {

const QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.ondavia");
const QString player = MprisClient::playerInterface;
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// A started window on the recording engine with the saved playlist /music/a.wav, b.wav …
struct Player
{
    explicit Player(int entries)
    {
        QStringList paths;
        for (int i = 0; i < entries; ++i)
            paths.append(QStringLiteral("/music/%1.wav").arg(QChar(u'a' + i)));
        started = storePlaylist(paths) && w.Load({});
    }

    QString busName() { return w.findChild<MprisService *>()->busName(); }

    RecordingEngine engine;
    frmPlayer w{engine};
    bool started = false;
};

QStringList desktopEntryMimeTypes()
{
    QFile file(QStringLiteral(ONDAVIA_DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1StringView("MimeType=")))
            return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Opens the menu and clicks the item with the mouse, as the user does.
void clickInMenu(QMenu &menu, QAction *item)
{
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
    QTRY_VERIFY(!menu.isVisible());
}

} // namespace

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
    void playerctlDrivesWindow();
    void raiseAndQuit();
    void takenNameGivesInstanceName();

private:
    // A player for the test and a client following it.
    bool start(int entries);

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<UserFolders> m_folders;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<MprisClient> m_client;
};

void tst_Mpris::initTestCase()
{
    nameApplication();
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon could not be started (package dbus-daemon)");
}

void tst_Mpris::init()
{
    m_folders = std::make_unique<UserFolders>();
}

void tst_Mpris::cleanup()
{
    m_client.reset();
    m_player.reset();
    m_folders.reset();
}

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
    QVERIFY(fromEntry.removeAll(QStringLiteral("application/x-ondavia-playlist")) == 1);
    QCOMPARE(m_client->get(root, QStringLiteral("SupportedMimeTypes")).toStringList(), fromEntry);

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
        {"cmdPause", "Paused", "B.wav", "pause"},
        {"cmdPlay", "Playing", "B.wav", "play"},
    };
    QStringList trackIds;
    for (const Step &step : steps) {
        const qsizetype callsBefore = m_player->engine.calls.size();
        const QString method = QString::fromLatin1(step.method);
        if (method.startsWith(QLatin1StringView("cmd")))
            m_player->w.findChild<QAbstractButton *>(method)->click();
        else
            QCOMPARE(m_client->call(method).type(), QDBusMessage::ReplyMessage);
        QVERIFY2(m_player->engine.calls.mid(callsBefore).contains(QString::fromLatin1(step.engineCall)), step.method);
        // What the signals told and what is read afresh both show the window's state.
        QTRY_COMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), QString::fromLatin1(step.status));
        QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(),
                     QString::fromLatin1(step.title));
        QCOMPARE(m_client->get(player, QStringLiteral("PlaybackStatus")).toString(),
                 QString::fromLatin1(step.status));
        QCOMPARE(m_client->get(player, QStringLiteral("Metadata")).toMap(),
                 m_client->shown(QStringLiteral("Metadata")).toMap());
        trackIds.append(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString());
    }
    QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:url")).toString(),
             QStringLiteral("file:///music/b.wav"));
    // Each file opened is a track of its own; pausing and resuming keep it.
    QCOMPARE(trackIds[0], trackIds[2]);
    QVERIFY(trackIds[3] != trackIds[2]);
    QVERIFY(trackIds[6] != trackIds[3]);
    QCOMPARE(trackIds[7], noTrack);
    QVERIFY(trackIds[8].startsWith(QLatin1StringView("/io/github/ondavia/Ondavia/track/")));
}

void tst_Mpris::statusAtEndOfFile_data()
{
    QTest::addColumn<int>("nexts");
    QTest::addColumn<QString>("modeItem"); // the Play menu item checked before the end, if any
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("newTrack");

    QTest::newRow("list order, more to come") << 0 << QString() << "Playing" << "B.wav" << true;
    QTest::newRow("list order, last entry") << 1 << QString() << "Paused" << "B.wav" << false;
    QTest::newRow("repeat playlist, last entry") << 1 << "itmRepPlayList" << "Playing" << "A.wav" << true;
    QTest::newRow("repeat current file") << 1 << "itmRepCurFile" << "Playing" << "B.wav" << false;
    QTest::newRow("shuffle") << 1 << "itmShuffle" << "Playing" << "" << true;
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
        menus.itmPlNext->trigger();
    const QHash<QString, QAction *> items{{QStringLiteral("itmRepPlayList"), menus.itmRepPlayList},
                                          {QStringLiteral("itmRepCurFile"), menus.itmRepCurFile},
                                          {QStringLiteral("itmShuffle"), menus.itmShuffle}};
    if (!modeItem.isEmpty())
        items.value(modeItem)->trigger();
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(),
                 QStringLiteral("%1.wav").arg(QChar(u'A' + nexts)));
    QCOMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    const QString track = m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString();

    m_player->engine.finishPlaying();
    QTest::qWait(20); // for what the end changes to reach the client
    QTRY_COMPARE(m_client->shown(QStringLiteral("PlaybackStatus")).toString(), status);
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString() != track, newTrack);
    if (!title.isEmpty())
        QCOMPARE(m_client->shownMetadata(QStringLiteral("xesam:title")).toString(), title);
}

void tst_Mpris::playModesFollowMenuAndBus()
{
    QVERIFY(start(2));
    const PlayerMenus &menus = m_player->w.menus();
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
    const Step steps[] = {
        {Via::Menu, menus.itmRepPlayList, "", "Playlist", false, menus.itmRepPlayList, sk::repPlayList},
        {Via::LoopStatus, nullptr, "Track", "Track", false, menus.itmRepCurFile, sk::repCurFile},
        {Via::Shuffle, nullptr, "true", "None", true, menus.itmShuffle, sk::shuffle},
        // Loop status None switches a repeat off and leaves shuffle alone.
        {Via::LoopStatus, nullptr, "None", "None", true, menus.itmShuffle, sk::shuffle},
        {Via::LoopStatus, nullptr, "Sometimes", "None", true, menus.itmShuffle, sk::shuffle},
        {Via::Menu, menus.itmShuffle, "", "None", false, nullptr, sk::notChecked},
        {Via::LoopStatus, nullptr, "Playlist", "Playlist", false, menus.itmRepPlayList, sk::repPlayList},
        {Via::LoopStatus, nullptr, "None", "None", false, nullptr, sk::notChecked},
    };
    for (const Step &step : steps) {
        const QString setting = QString::fromLatin1(step.setting);
        switch (step.via) {
        case Via::Menu:
            clickInMenu(*menus.mnuPlay, step.item);
            break;
        case Via::LoopStatus:
            QCOMPARE(m_client->set(player, QStringLiteral("LoopStatus"), setting).type(),
                     QDBusMessage::ReplyMessage);
            break;
        case Via::Shuffle:
            QCOMPARE(m_client->set(player, QStringLiteral("Shuffle"), setting == QLatin1StringView("true")).type(),
                     QDBusMessage::ReplyMessage);
            break;
        }
        QTRY_COMPARE(m_client->shown(QStringLiteral("LoopStatus")).toString(), QString::fromLatin1(step.loop));
        QTRY_COMPARE(m_client->shown(QStringLiteral("Shuffle")).toBool(), step.shuffle);
        for (QAction *item : {menus.itmRepCurFile, menus.itmRepPlayList, menus.itmShuffle})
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
    QVERIFY(!m_client->shown(QStringLiteral("Metadata")).toMap().contains(QStringLiteral("mpris:length")));

    m_player->engine.setDuration(4.5);
    QTRY_COMPARE(m_client->shownMetadata(QStringLiteral("mpris:length")).toLongLong(), 4500000);
    // Time moving on with the same length, or Play while playing, tells the bus nothing.
    const int signalsSoFar = m_client->changeSignals();
    for (int i = 0; i < 5; ++i)
        emit m_player->engine.timeChanged(i, 4.5);
    m_player->w.menus().itmplay->trigger();
    QTest::qWait(50);
    QCOMPARE(m_client->changeSignals(), signalsSoFar);

    const QDBusObjectPath track(m_client->shownMetadata(QStringLiteral("mpris:trackid")).toString());
    QCOMPARE(m_client->call(QStringLiteral("SetPosition"), {QVariant::fromValue(track), qlonglong(2000000)}).type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(m_player->engine.calls.last(), QStringLiteral("setPosition 2"));
    QTRY_COMPARE(m_client->seeked, (QList<qlonglong>{2000000}));
    QCOMPARE(m_client->get(player, QStringLiteral("Position")).toLongLong(), 2000000);

    // A position for another track, or past the end, is ignored.
    const int calls = int(m_player->engine.calls.size());
    m_client->call(QStringLiteral("SetPosition"),
                   {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/io/github/ondavia/Ondavia/track/999"))),
                    qlonglong(1000000)});
    m_client->call(QStringLiteral("SetPosition"), {QVariant::fromValue(track), qlonglong(9000000)});
    QCOMPARE(m_player->engine.calls.size(), calls);

    // Seeking relative to the position; past the end is the next entry.
    QCOMPARE(m_client->call(QStringLiteral("Seek"), {qlonglong(-500000)}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_player->engine.calls.last(), QStringLiteral("setPosition 1.5"));
    m_client->call(QStringLiteral("Seek"), {qlonglong(10000000)});
    QCOMPARE(m_player->engine.calls.last(), QStringLiteral("openFile /music/b.wav"));
}

void tst_Mpris::playerctlDrivesWindow()
{
    const QString playerctl = QStandardPaths::findExecutable(QStringLiteral("playerctl"));
    if (playerctl.isEmpty())
        QSKIP("playerctl is not installed (scripts/deps.sh installs it)");
    QVERIFY(start(2));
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

    run({QStringLiteral("next")});
    run({QStringLiteral("pause")});
    run({QStringLiteral("loop"), QStringLiteral("Track")});
    QVERIFY(m_player->w.menus().itmRepCurFile->isChecked());
    QCOMPARE(run({QStringLiteral("metadata"), QStringLiteral("--format"), format}),
             QStringLiteral("Paused|B.wav|file:///music/b.wav|Track"));
}

void tst_Mpris::raiseAndQuit()
{
    QVERIFY(start(2));
    m_player->w.showMinimized();
    QCOMPARE(m_client->call(QStringLiteral("Raise"), {}, MprisClient::rootInterface).type(),
             QDBusMessage::ReplyMessage);
    QVERIFY(!m_player->w.isMinimized());
    QVERIFY(m_player->w.isVisible());

    QCOMPARE(m_client->call(QStringLiteral("Quit"), {}, MprisClient::rootInterface).type(),
             QDBusMessage::ReplyMessage);
    QTRY_VERIFY(!m_player->w.isVisible());
    // As File → Exit: the window's size was saved on the way out.
    QVERIFY(!SettingsStore().read(sk::size, sk::width).isEmpty());
}

void tst_Mpris::takenNameGivesInstanceName()
{
    // Someone else holds the plain name.
    MprisClient other(m_bus->address(), serviceName);
    QVERIFY(other.bus().interface()->registerService(serviceName).isValid());

    m_player = std::make_unique<Player>(1);
    const QString instance = serviceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    QCOMPARE(m_player->busName(), instance);
    MprisClient client(m_bus->address(), instance);
    QCOMPARE(client.get(MprisClient::rootInterface, QStringLiteral("Identity")).toString(), QStringLiteral("Ondavia"));

    // The name is given back when the window goes.
    m_player.reset();
    QTRY_VERIFY(!other.bus().interface()->isServiceRegistered(instance).value());
}

QTEST_MAIN(tst_Mpris)
#include "tst_mpris.moc"

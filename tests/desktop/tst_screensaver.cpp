// The screensaver stays off while a video plays, and only then: the real
// libmpv engine plays files the test writes, and stand-ins for the desktop's
// org.freedesktop.ScreenSaver service and its portal, on a private session
// bus, record what they are asked.
#include "engine/mpvengine.h"
#include "instance/translations.h"
#include "mediafiles.h"
#include "privatebus.h"
#include "screensaver/screensaverinhibitor.h"
#include "silentengine.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kTimeoutMs = 10000;

// Opens a connection of its own to the bus, as another program would.
QDBusConnection ownConnection(const QString &address, const QString &name)
{
    // Qt keeps connections by name: asking again with a name still in use returns the same
    // connection, which the portal tests rely on.
    return QDBusConnection::connectToBus(address, name);
}

// The desktop's screensaver: hands out cookies and records each call.
class FakeScreenSaver final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public slots:
    // The slot's name and parameter types form the D-Bus method the caller must match, so a change
    // here changes the interface.
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls.append(QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(++m_cookie));
        return m_cookie;
    }
    void UnInhibit(uint cookie) { calls.append(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    uint m_cookie = 40;
};

// One inhibition the portal holds, ended by Close.
class FakeRequest final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    // The list belongs to the portal, so Inhibit and Close lines stand in one order. The portal is
    // also the parent and deletes the requests.
    explicit FakeRequest(QStringList &calls, QObject *parent) : QObject(parent), m_calls(calls) {}

public slots:
    // Only records: the object stays on the bus, so a second Close would show up as a second line.
    void Close() { m_calls.append(QStringLiteral("Close ") + objectName()); }

private:
    QStringList &m_calls;
};

// The desktop portal's Inhibit.
class FakePortal final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    explicit FakePortal(QDBusConnection bus) : m_bus(bus) {}
    QStringList calls;

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options)
    {
        // The count is raised first, so the first request's path ends in /1.
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/test/%1").arg(++m_count);
        auto *request = new FakeRequest(calls, this);
        request->setObjectName(path);
        // Registered before the path is returned, as the caller may use it once the reply is
        // there. It must be the connection that owns the portal's name, or a Close sent to that
        // name would not find the object.
        m_bus.registerObject(path, request, QDBusConnection::ExportAllSlots);
        // An empty window and flags 8 give: Inhibit "" 8 Playing a video -> followed by the path.
        calls.append(QStringLiteral("Inhibit \"%1\" %2 %3 -> %4")
                         .arg(window).arg(flags).arg(options.value(QStringLiteral("reason")).toString(), path));
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
    int m_count = 0;
};

} // namespace

class tst_ScreenSaver final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void screenSaverIsOffOnlyWhileVideoPlays();
    void portalWhereThereIsNoScreenSaver();
    void quietWithNeither();
    void reasonInTheUsersLanguage_data();
    void reasonInTheUsersLanguage();

private:
    // A service of the desktop on a connection of its own, under its name.
    void offer(const QString &name, const QString &path, QObject *service, const QString &connection);

    std::unique_ptr<PrivateBus> m_bus;
    QTemporaryDir m_dir;
    QString m_video, m_sound;
    // Names of the connections offer() opened, for cleanup() to close.
    QStringList m_connections;
};

void tst_ScreenSaver::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    // If a check fails in here, Qt Test runs none of the test functions.
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon could not be started (package dbus-daemon)");
    m_video = m_dir.filePath(QStringLiteral("video.y4m"));
    m_sound = m_dir.filePath(QStringLiteral("sound.wav"));
    QVERIFY(testmedia::writeY4m(m_video, 80, 60, 200, 10, Qt::red, Qt::blue));
    QVERIFY(testmedia::writeWav(m_sound, 20, 8000));
}

// Runs after each test function and each data row, failed ones too. The test's locals, with their
// own handles on a connection, are gone by then, so the bus name becomes free for the next one.
void tst_ScreenSaver::cleanup()
{
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
}

void tst_ScreenSaver::offer(const QString &name, const QString &path, QObject *service, const QString &connection)
{
    QDBusConnection bus = ownConnection(m_bus->address(), connection);
    // Noted before the checks, so a connection whose set-up fails is closed as well.
    m_connections.append(connection);
    QVERIFY(bus.isConnected());
    // The object comes before the name: whoever sees the name on the bus can already call the
    // object.
    QVERIFY(bus.registerObject(path, service, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(name));
}

void tst_ScreenSaver::screenSaverIsOffOnlyWhileVideoPlays()
{
    FakeScreenSaver screenSaver;
    offer(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
          QStringLiteral("screensaver"));
    MpvEngine engine(silentEngineOptions());
    // Held by pointer so that the test can destroy it while the engine still plays.
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>(engine);
    const QString inhibit = QStringLiteral("Inhibit Ondavia Playing a video -> %1");

    // Sound alone keeps the screensaver on.
    engine.openFile(m_sound);
    // A moving position proves that the sound really plays; the wait after it leaves time for a
    // wrong call to arrive.
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, kTimeoutMs);
    QTest::qWait(100);
    QCOMPARE(screenSaver.calls, QStringList{});

    engine.openFile(m_video);
    // Compares the whole list, so an earlier or doubled call fails here.
    QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls, QStringList{inhibit.arg(41)}, kTimeoutMs);
    QTRY_VERIFY(inhibitor->isInhibiting());
    engine.pause();
    QTRY_COMPARE(screenSaver.calls.last(), QStringLiteral("UnInhibit 41"));
    QVERIFY(!inhibitor->isInhibiting());
    QVERIFY(engine.play() == MediaEngine::PlayResult::Ok);
    // Playing on asks anew and gets a new cookie, which the next release must name.
    QTRY_COMPARE(screenSaver.calls.last(), inhibit.arg(42));
    engine.openFile(m_sound); // a video then sound: on again
    QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls.last(), QStringLiteral("UnInhibit 42"), kTimeoutMs);
    engine.openFile(m_video);
    QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls.last(), inhibit.arg(43), kTimeoutMs);
    engine.stop();
    QTRY_COMPARE(screenSaver.calls.last(), QStringLiteral("UnInhibit 43"));

    // Quitting while a video plays gives the inhibition back.
    engine.openFile(m_video);
    QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls.last(), inhibit.arg(44), kTimeoutMs);
    QTRY_VERIFY(inhibitor->isInhibiting());
    inhibitor.reset();
    QTRY_COMPARE(screenSaver.calls.last(), QStringLiteral("UnInhibit 44"));
    // Four inhibitions, cookies 41 to 44, with one release each.
    QCOMPARE(screenSaver.calls.size(), 8); // each once, nothing twice
}

void tst_ScreenSaver::portalWhereThereIsNoScreenSaver()
{
    // The same name is given to offer() below, so both get one connection and the request objects
    // appear under the portal's bus name.
    QDBusConnection portalBus = ownConnection(m_bus->address(), QStringLiteral("portal"));
    FakePortal portal(portalBus);
    offer(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
          QStringLiteral("portal"));
    MpvEngine engine(silentEngineOptions());
    ScreenSaverInhibitor inhibitor(engine);
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/test/1");

    engine.openFile(m_video);
    QTRY_COMPARE_WITH_TIMEOUT(portal.calls,
                              QStringList{QStringLiteral("Inhibit \"\" 8 Playing a video -> ") + request}, kTimeoutMs);
    QTRY_VERIFY(inhibitor.isInhibiting());
    engine.pause();
    QTRY_COMPARE(portal.calls.last(), QStringLiteral("Close ") + request);
    QVERIFY(!inhibitor.isInhibiting());
}

void tst_ScreenSaver::quietWithNeither()
{
    MpvEngine engine(silentEngineOptions());
    ScreenSaverInhibitor inhibitor(engine);
    engine.openFile(m_video);
    // Waits until video really plays, since only then is there something to ask for.
    QTRY_VERIFY_WITH_TIMEOUT(engine.playsVideo(), kTimeoutMs);
    QTest::qWait(300); // both calls come back refused
    QVERIFY(!inhibitor.isInhibiting());
    // A second start after the refusals must stay just as quiet as the first.
    engine.pause();
    QVERIFY(engine.play() == MediaEngine::PlayResult::Ok);
    QTest::qWait(300);
    QVERIFY(!inhibitor.isInhibiting());
}

void tst_ScreenSaver::reasonInTheUsersLanguage_data()
{
    QTest::addColumn<bool>("portal");
    QTest::newRow("screensaver") << false;
    QTest::newRow("portal") << true;
}

// The program's translations, loaded as it loads them at start for a German
// user; the reason the desktop is given is German on either way.
void tst_ScreenSaver::reasonInTheUsersLanguage()
{
    QFETCH(bool, portal);
    QDBusConnection serviceBus = ownConnection(m_bus->address(), QStringLiteral("service"));
    FakeScreenSaver screenSaver;
    FakePortal fakePortal(serviceBus);
    if (portal)
        offer(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
              &fakePortal, QStringLiteral("service"));
    else
        offer(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
              &screenSaver, QStringLiteral("service"));
    // Set before the translations are loaded, so that the load finds German as the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    translations::load();
    translations::install();
    // The other cases' English again, whatever comes of this one.
    const auto english = qScopeGuard([] {
        QLocale::setDefault(QLocale::c());
        translations::load();
    });

    MpvEngine engine(silentEngineOptions());
    ScreenSaverInhibitor inhibitor(engine);
    engine.openFile(m_video);
    QTRY_VERIFY_WITH_TIMEOUT(inhibitor.isInhibiting(), kTimeoutMs);
    // value(0) gives an empty string for an empty list, so a missing call fails the check below
    // instead of stopping the program.
    const QString call = portal ? fakePortal.calls.value(0) : screenSaver.calls.value(0);
    // Only the start is compared; the cookie or path after the arrow does not matter here.
    QVERIFY2(call.startsWith(portal ? QStringLiteral("Inhibit \"\" 8 Ein Video wird abgespielt -> ")
                                    : QStringLiteral("Inhibit Ondavia Ein Video wird abgespielt -> ")),
             qPrintable(call));
}

QTEST_MAIN(tst_ScreenSaver)
#include "tst_screensaver.moc"

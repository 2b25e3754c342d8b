#include "support/filebytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

// The real program under Xvfb with a window manager, driven from outside by
// xdotool as a user's keyboard would: the keys open the menus, the dialogs
// and the About box, once per press, and Alt+F, x ends the program, saving.
class tst_KeysEndToEnd final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void altLettersOpenTheLabelMenus();
    void ctrlKeysOpenOneDialogEach_data();
    void ctrlKeysOpenOneDialogEach();
    void f1OpensTheAboutBoxAndEnterClosesIt();
    void altEnterGoesFullScreen();
    void fullscreenFromTheViewMenuByKeys_data();
    void fullscreenFromTheViewMenuByKeys();
    void altFThenXExitsAndSaves();

private:
    QString settingsFile() const { return m_home.filePath(QStringLiteral("config/Ondavia/Ondavia.conf")); }
    void key(const char *keys);
    QRect geometry(const QString &window);
    QStringList visibleWindows(const QStringList &how);
    QStringList named(const QString &title);
    QStringList programWindows() { return visibleWindows({QStringLiteral("--class"), QStringLiteral("ondavia")}); }
    QString newWindowAfter(const char *keys);

    QTemporaryDir m_home;
    QProcess m_player;
    QString m_main; // the main window's id
};

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList &args)
{
    return run(QStringLiteral("xdotool"), args);
}

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

void tst_KeysEndToEnd::init()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config/Ondavia")));
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A value the program reads as the full view and writes back as "0".
    QVERIFY(writeBytes(settingsFile(), "[View]\nCompact=not yet saved\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_player.setProcessEnvironment(env);
    m_player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_player.start(QStringLiteral(ONDAVIA_PROGRAM), {});
    QVERIFY(m_player.waitForStarted());

    QVERIFY(waitFor([this] { return !named(QStringLiteral("Ondavia")).isEmpty(); }, 10000));
    m_main = named(QStringLiteral("Ondavia")).first();
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_main});
    QVERIFY(waitFor([this] { return xdotool({QStringLiteral("getactivewindow")}) == m_main; }));
}

void tst_KeysEndToEnd::cleanup()
{
    if (m_player.state() != QProcess::NotRunning) {
        m_player.kill();
        m_player.waitForFinished();
    }
}

void tst_KeysEndToEnd::key(const char *keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QLatin1StringView(keys)});
}

// Where the window's client area is on the screen (xwininfo; xdotool counts
// a window manager's frame in twice).
QRect tst_KeysEndToEnd::geometry(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    auto value = [&info](const char *label) {
        const qsizetype at = info.indexOf(QLatin1StringView(label));
        return at < 0 ? -1 : info.mid(at + qstrlen(label)).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return {value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
}

QStringList tst_KeysEndToEnd::visibleWindows(const QStringList &how)
{
    const QString out = xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + how);
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

QStringList tst_KeysEndToEnd::named(const QString &title)
{
    // The titles asked for hold no characters special to a pattern.
    return visibleWindows({QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
}

// Presses the keys and returns the window of the program that appeared, "" if none.
QString tst_KeysEndToEnd::newWindowAfter(const char *keys)
{
    const QStringList shown = programWindows();
    const QSet<QString> before(shown.cbegin(), shown.cend());
    key(keys);
    QString appeared;
    waitFor([&] {
        for (const QString &w : programWindows()) {
            if (!before.contains(w))
                appeared = w;
        }
        return !appeared.isEmpty();
    });
    return appeared;
}

// Each menu opens below the labels: "File" at the window's left edge, the
// others one after the other to its right. Esc closes it.
void tst_KeysEndToEnd::altLettersOpenTheLabelMenus()
{
    const QRect window = geometry(m_main);
    int lastLeft = -1;
    for (const char *keys : {"alt+f", "alt+v", "alt+p", "alt+h"}) {
        const QString menu = newWindowAfter(keys);
        QVERIFY2(!menu.isEmpty(), keys);
        const QRect at = geometry(menu);
        QVERIFY2(at.left() > lastLeft, keys);
        QVERIFY2(at.top() > window.top() && at.top() < window.top() + 40, keys);
        if (lastLeft < 0)
            QCOMPARE(at.left(), window.left());
        lastLeft = at.left();
        key("Escape");
        QVERIFY2(waitFor([&] { return !programWindows().contains(menu); }), keys);
    }
}

void tst_KeysEndToEnd::ctrlKeysOpenOneDialogEach_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+O") << "ctrl+o" << "Open file";
    QTest::newRow("Ctrl+A") << "ctrl+a" << "Add file to Ondavia's playlist";
    QTest::newRow("Ctrl+L") << "ctrl+l" << "Load Ondavia's playlist";
    QTest::newRow("Ctrl+S") << "ctrl+s" << "Save Ondavia's playlist";
}

void tst_KeysEndToEnd::ctrlKeysOpenOneDialogEach()
{
    QFETCH(QString, keys);
    QFETCH(QString, title);
    key(keys.toLatin1().constData());
    QVERIFY(waitFor([&] { return !named(title).isEmpty(); }));
    // A second dialog would follow the first at once; give it the time.
    QThread::msleep(500);
    QCOMPARE(named(title).size(), 1);
    key("Escape");
    QVERIFY(waitFor([&] { return named(title).isEmpty(); }));
    QThread::msleep(300);
    QVERIFY(named(title).isEmpty());
}

void tst_KeysEndToEnd::f1OpensTheAboutBoxAndEnterClosesIt()
{
    const QString about = QStringLiteral("About Ondavia");
    for (const char *keys : {"F1", "shift+F1", "ctrl+F1"}) {
        key(keys);
        QVERIFY2(waitFor([&] { return !named(about).isEmpty(); }), keys);
        QThread::msleep(300);
        QCOMPARE(named(about).size(), 1);
        key("Return");
        QVERIFY2(waitFor([&] { return named(about).isEmpty(); }), keys);
    }
}

// Alt+Enter puts the video over the whole screen; Esc comes back.
void tst_KeysEndToEnd::altEnterGoesFullScreen()
{
    const QRect normal = geometry(m_main);
    const QStringList screen = xdotool({QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
    QCOMPARE(screen.size(), 2);
    const QSize full(screen[0].toInt(), screen[1].toInt());
    key("alt+Return");
    QVERIFY(waitFor([&] { return geometry(m_main).size() == full; }));
    key("Escape");
    QVERIFY(waitFor([&] { return geometry(m_main).size() == normal.size(); }));
}

void tst_KeysEndToEnd::fullscreenFromTheViewMenuByKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("its letter") << QStringList{QStringLiteral("f")};
    QTest::newRow("Enter on the first item") << QStringList{QStringLiteral("Return")};
}

// View -> Fullscreen chosen with the keys fills the screen and leaves no
// menu open over the video.
void tst_KeysEndToEnd::fullscreenFromTheViewMenuByKeys()
{
    QFETCH(QStringList, keys);
    const QStringList screen = xdotool({QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
    QCOMPARE(screen.size(), 2);
    const QSize full(screen[0].toInt(), screen[1].toInt());
    QStringList before = programWindows();
    const QString menu = newWindowAfter("alt+v");
    QVERIFY(!menu.isEmpty());
    for (const QString &k : keys)
        key(k.toLatin1().constData());
    QVERIFY(waitFor([&] { return geometry(m_main).size() == full; }));
    // A menu popping up again would come soon after the switch.
    QThread::msleep(1000);
    QStringList after = programWindows();
    before.sort();
    after.sort();
    QCOMPARE(after, before);
}

void tst_KeysEndToEnd::altFThenXExitsAndSaves()
{
    QVERIFY(!newWindowAfter("alt+f").isEmpty());
    key("x");
    // Saving and shutting the engine down take a while in a sanitizer build on a busy machine.
    QVERIFY(m_player.waitForFinished(30000));
    QCOMPARE(m_player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_player.exitCode(), 0);
    const QByteArray saved = readBytes(settingsFile());
    QVERIFY2(saved.contains("Compact=0") && saved.contains("[Size]"), saved.constData());
}

QTEST_GUILESS_MAIN(tst_KeysEndToEnd)
#include "tst_keys_e2e.moc"

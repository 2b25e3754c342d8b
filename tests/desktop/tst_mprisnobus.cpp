// Without a session bus (a plain console) the player works as ever: no
// message box, no warnings, at most one debug line from the media controls.
#include "app/playerwindow.h"
#include "mpris/mprisservice.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storedplaylist.h"
#include "userfolders.h"

#include <QAction>
#include <QApplication>
#include <QLoggingCategory>
#include <QTest>

namespace {

// A message handler installed before the test keeps each Qt log line with its type and category
// and passes it on to the handler it replaced. The test then runs the player with no bus address
// in the environment, drives it through its menu actions and goes through the kept lines at the
// end. The handler has to be in place before the window is built, or messages from its start would
// be missed.
struct Message
{
    QtMsgType type;
    QString category;
    QString text;
};
QList<Message> messages;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    messages.append({type, QString::fromLatin1(context.category), text});
    previousHandler(type, context, text);
}

} // namespace

class tst_MprisNoBus final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void playerWorksWithoutBus();
};

void tst_MprisNoBus::initTestCase()
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY"); // nor a bus started for an X display
    nameApplication();
    // Debug lines of this category may be off by default, and the count at the end could then not
    // see them.
    QLoggingCategory::setFilterRules(QStringLiteral("ondavia.mpris.debug=true"));
    previousHandler = qInstallMessageHandler(recordMessage);
}

void tst_MprisNoBus::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void tst_MprisNoBus::playerWorksWithoutBus()
{
    UserFolders folders; // no runtime folder with a bus socket in it either
    QVERIFY(storePlaylist({QStringLiteral("/music/a.wav"), QStringLiteral("/music/b.wav")}));
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    // The service object must exist even without a bus; only its name stays empty.
    QCOMPARE(w.findChild<MprisService *>()->busName(), QString());

    w.menus().playAction->trigger();
    w.menus().nextAction->trigger();
    w.menus().pauseAction->trigger();
    // Play opens the first entry, next the second, and pause opens nothing.
    QCOMPARE(engine.opened(), (QStringList{QStringLiteral("/music/a.wav"), QStringLiteral("/music/b.wav")}));
    // Runs the event loop, so a message box or a late warning has time to appear.
    QTest::qWait(50);
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    w.close();

    int fromMediaControls = 0;
    for (const Message &m : std::as_const(messages)) {
        // Either category or the word "bus" in any case is enough, so "D-Bus" from another
        // category counts too.
        const bool aboutBus = m.category.startsWith(QLatin1StringView("ondavia.mpris")) ||
                              m.category.startsWith(QLatin1StringView("qt.dbus")) ||
                              m.text.contains(QLatin1StringView("bus"), Qt::CaseInsensitive);
        if (!aboutBus)
            continue;
        QVERIFY2(m.type == QtDebugMsg, qPrintable(m.text));
        ++fromMediaControls;
    }
    // No line at all passes as well.
    QVERIFY(fromMediaControls <= 1);
}

QTEST_MAIN(tst_MprisNoBus)
#include "tst_mprisnobus.moc"

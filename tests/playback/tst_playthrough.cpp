#include "playerfixture.h"

#include "app/playermenus.h"
#include "engine/mpvengine.h"
#include "support/mediafiles.h"
#include "support/silentengine.h"
#include "support/storedplaylist.h"

#include <QAction>
#include <QSignalSpy>

// The play order on the real libmpv engine and real files: the end of each
// file runs Next by itself.
class tst_Playthrough final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playsTheListThroughInOrder();
    void repeatPlaylistWrapsToTheFirst();

private:
    // Starts the window on the saved list of the three files (entry 0
    // selected); Play opens the selected entry.
    void startAndPlay();

    UserFolders m_folders; // made before the first settings store
    QStringList m_files;
    std::unique_ptr<MpvEngine> m_engine;
    std::unique_ptr<PlayerWindow> m_w;
    std::unique_ptr<QSignalSpy> m_ends;
};

void tst_Playthrough::initTestCase()
{
    nameApplication();
    for (const char *name : {"one.wav", "two.wav", "three.wav"}) {
        m_files.append(m_folders.path() + QLatin1Char('/') + QLatin1StringView(name));
        QVERIFY(testmedia::writeWav(m_files.last(), 0.4));
    }
}

void tst_Playthrough::init()
{
    savedSettings().clear();
    QVERIFY(storePlaylist(m_files));

    m_engine = std::make_unique<MpvEngine>(silentEngineOptions());
    QVERIFY2(m_engine->isAvailable(), qPrintable(m_engine->unavailableReason()));
    m_w = std::make_unique<PlayerWindow>(*m_engine);
    m_ends = std::make_unique<QSignalSpy>(m_engine.get(), &MediaEngine::endOfStream);
}

void tst_Playthrough::cleanup()
{
    m_ends.reset();
    m_w.reset();
    m_engine.reset();
}

void tst_Playthrough::startAndPlay()
{
    QVERIFY(m_w->start({}));
    QCOMPARE(m_w->selectedIndex(), 0);
    m_w->menus().playAction->trigger();
    QCOMPARE(m_engine->fileName(), m_files[0]);
}

void tst_Playthrough::playsTheListThroughInOrder()
{
    startAndPlay();
    QTRY_COMPARE_WITH_TIMEOUT(m_ends->count(), 3, 15000);
    // After the last file nothing more is opened: no fourth end comes.
    QTest::qWait(1000);
    QCOMPARE(m_ends->count(), 3);

    auto *transport = m_w->findChild<Transport *>();
    QCOMPARE(m_w->selectedIndex(), 2);
    QCOMPARE(m_w->windowTitle(), playingCaptionOf(m_files[2]));
    // Each end recorded the entry selected then: one, two, three.
    QCOMPARE(transport->playedFiles(), m_files);
}

void tst_Playthrough::repeatPlaylistWrapsToTheFirst()
{
    startAndPlay();
    m_w->menus().repeatPlaylistAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_ends->count(), 3, 15000);
    QCOMPARE(m_w->selectedIndex(), 0);
    QCOMPARE(m_engine->fileName(), m_files[0]);
    QCOMPARE(m_w->windowTitle(), playingCaptionOf(m_files[0]));

    // And it goes on: the first file ends again and the second follows.
    QTRY_COMPARE_WITH_TIMEOUT(m_ends->count(), 4, 15000);
    QCOMPARE(m_w->selectedIndex(), 1);
    QCOMPARE(m_engine->fileName(), m_files[1]);
}

QTEST_MAIN(tst_Playthrough)
#include "tst_playthrough.moc"

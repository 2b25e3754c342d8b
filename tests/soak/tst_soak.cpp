#include "app/playerwindow.h"
#include "app/playermenus.h"
#include "engine/mpvengine.h"
#include "mediafiles.h"
#include "playback/transport.h"
#include "processmemory.h"
#include "silentengine.h"
#include "programnames.h"
#include "widgets/playlistview.h"
#include "userfolders.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

// A long run on the real libmpv engine with silent outputs: thousands of
// ends of short files, each handled, and memory that stays flat.
class tst_Soak final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void repeatCurrentFile();
    void repeatPlaylist();

private:
    struct Run
    {
        int ends = 0;
        int opens = 0;
    };
    // Plays entry 0 in the mode until the ends are counted; fails when an
    // end does not come within seconds (an end lost stops the run) or when
    // memory grew.
    void play(QAction *mode, Run &run);

    static int endsWanted();

    UserFolders m_folders;
    QStringList m_files;
    std::unique_ptr<MpvEngine> m_engine;
    std::unique_ptr<PlayerWindow> m_w;
};

int tst_Soak::endsWanted()
{
    // ONDAVIA_SOAK_ENDS shortens a run by hand or lengthens it.
    const int wanted = qEnvironmentVariableIntValue("ONDAVIA_SOAK_ENDS");
    return wanted > 0 ? wanted : 10000;
}

void tst_Soak::initTestCase()
{
    nameApplication();
    for (int i = 0; i < 5; ++i) {
        m_files.append(m_folders.path() + QStringLiteral("/short %1.wav").arg(i));
        QVERIFY(testmedia::writeWav(m_files.last(), 0.005 + 0.002 * i, 8000));
    }
}

void tst_Soak::init()
{
    m_engine = std::make_unique<MpvEngine>(silentEngineOptions());
    QVERIFY2(m_engine->isAvailable(), qPrintable(m_engine->unavailableReason()));
    m_w = std::make_unique<PlayerWindow>(*m_engine);
    QVERIFY(m_w->start({}));
}

void tst_Soak::cleanup()
{
    m_w.reset();
    m_engine.reset();
}

void tst_Soak::play(QAction *mode, Run &run)
{
    connect(m_engine.get(), &MediaEngine::endOfStream, this, [&run] { ++run.ends; });
    // Every open announces a new file.
    connect(m_engine.get(), &MediaEngine::loadedChanged, this, [&run, this] {
        if (!m_engine->fileName().isEmpty())
            ++run.opens;
    });
    mode->trigger();
    m_w->controls().playlistView->setCurrentIndex(m_w->playlist().index(0));
    m_w->menus().playAction->trigger();

    const int wanted = endsWanted();
    const int warmUp = std::min(200, wanted / 2);
    qint64 startKiB = 0;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    for (int seen = 0; run.ends < wanted;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (run.ends != seen) {
            seen = run.ends;
            sinceEnd.restart();
            if (seen == warmUp)
                startKiB = residentKiB(); // once the caches have filled
        } else if (sinceEnd.elapsed() > 10000) {
            QFAIL(qPrintable(QStringLiteral("no end for 10 s after %1 ends").arg(seen)));
        }
    }
    const qint64 endKiB = residentKiB();
    qInfo("%s: %d ends, %d opens in %.1f s; RSS %lld KiB after %d ends, %lld KiB at the end (%+lld KiB)",
          qPrintable(mode->objectName()), run.ends, run.opens, clock.elapsed() / 1000.0, startKiB, warmUp,
          endKiB, endKiB - startKiB);
    disconnect(m_engine.get(), nullptr, this, nullptr);
    // Memory stays flat: a few MiB of allocator slack at most.
    QVERIFY2(endKiB - startKiB <= 16 * 1024, "memory grew");
}

void tst_Soak::repeatCurrentFile()
{
    m_w->playlist().append(m_files.first(5));
    Run run;
    play(m_w->menus().repeatFileAction, run);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.ends, endsWanted());
    // One open, then each end restarted the same file and recorded it.
    QCOMPARE(run.opens, 1);
    QCOMPARE(m_engine->fileName(), m_files.first());
    QCOMPARE(m_w->findChild<Transport *>()->playedFiles().size(), run.ends);
}

void tst_Soak::repeatPlaylist()
{
    m_w->playlist().append(m_files);
    Run run;
    play(m_w->menus().repeatPlaylistAction, run);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.ends, endsWanted());
    // Each end opened the next entry, round and round.
    QCOMPARE(run.opens, run.ends + 1);
    const int next = run.ends % int(m_files.size());
    QCOMPARE(m_w->selectedIndex(), next);
    QCOMPARE(m_engine->fileName(), m_files[next]);
}

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"

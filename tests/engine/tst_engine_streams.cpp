// Web addresses through the libmpv engine, against a local server: what plays
// (a file, a streaming list, a radio with its titles), what is refused (a
// missing file, redirects and playlists leading off the web), and a stream
// that stalls, which tells its buffering and never holds up the GUI thread.
#include "enginetestbase.h"
#include "support/filebytes.h"
#include "support/streamserver.h"

#include <QElapsedTimer>
#include <QTimer>

class TestEngineStreams final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plays_data();
    void plays();
    void radioIsLiveWithItsTitle_data();
    void radioIsLiveWithItsTitle();
    void refused_data();
    void refused();
    void stallTellsBufferingAndBlocksNothing();

private:
    StreamServer m_server;
};

void TestEngineStreams::initTestCase()
{
    QVERIFY2(m_server.error().isEmpty(), qPrintable(m_server.error()));
    QVERIFY(testmedia::writeWav(m_server.folder() + QStringLiteral("/short.wav"), 1, 8000));
    const QByteArray local = QFile::encodeName(m_server.folder() + QStringLiteral("/tone.wav"));
    // Playlists on the web naming what is on this computer, or on the web.
    QVERIFY(writeBytes(m_server.folder() + QStringLiteral("/local.m3u"), "#EXTM3U\n" + local + "\n"));
    QVERIFY(writeBytes(m_server.folder() + QStringLiteral("/local.pls"),
                       "[playlist]\nFile1=file://" + local + "\nNumberOfEntries=1\n"));
    QVERIFY(writeBytes(m_server.folder() + QStringLiteral("/web.m3u"), "#EXTM3U\nshort.wav\n"));
    QVERIFY(writeBytes(m_server.folder() + QStringLiteral("/self.m3u"), "#EXTM3U\nself.m3u\n"));
    QVERIFY(writeBytes(m_server.folder() + QStringLiteral("/hls/local.m3u8"),
                       "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:1.0,\nfile://" +
                           QFile::encodeName(m_server.folder()) + "/hls/index0.ts\n#EXT-X-ENDLIST\n"));
}

void TestEngineStreams::plays_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("seconds");
    QTest::newRow("a WAV file") << "short.wav" << 1.0;
    QTest::newRow("a streaming list (HLS)") << "hls/index.m3u8" << 4.0;
    QTest::newRow("a redirect to the web") << "redirect?to=/short.wav" << 1.0;
    QTest::newRow("a playlist on the web naming the web") << "web.m3u" << 1.0;
}

// Each plays to its end, its length known, nothing told.
void TestEngineStreams::plays()
{
    QFETCH(QString, path);
    QFETCH(double, seconds);
    const QString url = m_server.url(path);
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(url);
    QCOMPARE(engine->bufferingPercent(), 0); // until the first data comes
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine->duration() - seconds) < 0.3, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(failures.count(), 0);
    QCOMPARE(engine->fileName(), url);
    QCOMPARE(engine->bufferingPercent(), -1);
}

void TestEngineStreams::radioIsLiveWithItsTitle_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("title");
    QTest::newRow("stream title") << "title=Song%20One&station=Radio%20X"
                                  << "Song One";
    QTest::newRow("station name alone") << "station=Radio%20X"
                                        << "Radio X";
}

// The radio's title shows in the tags; it plays on with no length to seek in.
void TestEngineStreams::radioIsLiveWithItsTitle()
{
    QFETCH(QString, query);
    QFETCH(QString, title);
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    engine->openFile(m_server.url(QStringLiteral("icy/radio.mp3?") + query));
    QTRY_COMPARE_WITH_TIMEOUT(engine->tags().title, title, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 2, kTimeoutMs);
    QCOMPARE(engine->duration(), 0.0);
    QCOMPARE(engine->bufferingPercent(), -1);
    QCOMPARE(engine->playbackState(), MediaEngine::PlaybackState::Playing);
    QCOMPARE(failures.count(), 0);
}

void TestEngineStreams::refused_data()
{
    QTest::addColumn<QString>("path");   // on the server, or a whole address
    QTest::addColumn<QString>("reason"); // a part of what openFailed says
    QTest::newRow("nothing listens") << "http://127.0.0.1:1/a.mp3" << QStringLiteral("Connection refused");
    QTest::newRow("404") << "missing.mp3" << QStringLiteral("HTTP error 404");
    QTest::newRow("a redirect to a local file") << "redirect?to=file:///etc/passwd" << QString();
    QTest::newRow("a redirect to another protocol") << "redirect?to=ftp://127.0.0.1/a.mp3" << QString();
    QTest::newRow("a redirect to mpv's own sources") << "redirect?to=lavfi://sine" << QString();
    QTest::newRow("a web playlist naming a local path") << "local.m3u" << QStringLiteral("on this computer");
    QTest::newRow("a web playlist naming a file:// URL") << "local.pls" << QStringLiteral("on this computer");
    QTest::newRow("a streaming list naming a local segment") << "hls/local.m3u8" << QString();
    QTest::newRow("a web playlist naming itself") << "self.m3u" << QStringLiteral("nested too deeply");
}

// Each is told, nothing is loaded, and a good stream plays after it.
void TestEngineStreams::refused()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const QString url = path.startsWith(QLatin1StringView("http")) ? path : m_server.url(path);
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(url);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
    QCOMPARE(failures.at(0).at(0).toString(), url);
    const QString said = failures.at(0).at(1).toString();
    QVERIFY2(!said.isEmpty() && said.contains(reason), qPrintable(said));
    QCOMPARE(ends.count(), 0);
    QCOMPARE(engine->fileName(), QString());
    QCOMPARE(engine->bufferingPercent(), -1);

    engine->openFile(m_server.url(QStringLiteral("short.wav")));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(failures.count(), 1);
}

// The server sends a second of the file, then nothing: the engine says it
// buffers while the GUI thread runs on, and Stop and the engine's end come at once.
void TestEngineStreams::stallTellsBufferingAndBlocksNothing()
{
    auto engine = nullEngine();
    QSignalSpy buffering(engine.get(), &MediaEngine::bufferingChanged);
    engine->openFile(m_server.url(QStringLiteral("stall/radio.mp3?bytes=8000")));
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 0.5, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(engine->bufferingPercent() >= 0, kTimeoutMs);
    QVERIFY(engine->bufferingPercent() <= 100);
    QCOMPARE(buffering.last().at(0).toInt(), engine->bufferingPercent());

    // The event loop's longest gap while the stream stalls.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, this, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    tick.start();
    QTest::qWait(2000);
    QVERIFY2(longestGap < 300, qPrintable(QString::number(longestGap)));
    QVERIFY(engine->bufferingPercent() >= 0);

    QElapsedTimer took;
    took.start();
    engine->stop();
    QVERIFY(took.elapsed() < 100);
    QCOMPARE(engine->bufferingPercent(), -1);
    QCOMPARE(engine->fileName(), QString());
    engine->openFile(m_server.url(QStringLiteral("stall/radio.mp3?bytes=8000")));
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 0.5, kTimeoutMs);
    took.restart();
    engine.reset();
    QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
}

QTEST_MAIN(TestEngineStreams)
#include "tst_engine_streams.moc"

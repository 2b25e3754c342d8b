// What the desktop reads of the libmpv engine, on files the tests write: the
// file's tags, whether it shows moving pictures, each seek, and the volume
// level reaching the sound.
#include "enginetestbase.h"

#include <QFile>

#include <cmath>

class TestEngineDesktop final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void tagsComeFromTheFile_data();
    void tagsComeFromTheFile();
    void playsVideoOnlyForMovingPictures();
    void everySeekIsAnnounced();
    void volumeReachesTheSound();
};

void TestEngineDesktop::tagsComeFromTheFile_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("artist");
    QTest::addColumn<QByteArray>("album");
    QTest::newRow("all three") << QByteArray("Rain") << QByteArray("The Clouds") << QByteArray("Weather");
    QTest::newRow("a title alone") << QByteArray("Rain") << QByteArray() << QByteArray();
    QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("not ASCII") << QByteArray("D\xc3\xad" "a de m\xc3\xba" "sica") << QByteArray("S\xc3\xb8ren")
                               << QByteArray();
}

void TestEngineDesktop::tagsComeFromTheFile()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, artist);
    QFETCH(QByteArray, album);
    const QString file = path(QStringLiteral("tagged.wav"));
    QVERIFY(testmedia::writeWav(file, 3, 8000, 440, {title, artist, album}));
    const QString untagged = wav(QStringLiteral("plain.wav"), 3);
    auto engine = nullEngine();

    engine->openFile(file);
    const MediaEngine::Tags expected{QString::fromUtf8(title), QString::fromUtf8(artist), QString::fromUtf8(album)};
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.1, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(engine->tags().title, expected.title, kTimeoutMs);
    QCOMPARE(engine->tags().artist, expected.artist);
    QCOMPARE(engine->tags().album, expected.album);

    // The next file's tags replace them; nothing loaded has none.
    QSignalSpy changes(engine.get(), &MediaEngine::tagsChanged);
    engine->openFile(untagged);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.1, kTimeoutMs);
    QCOMPARE(engine->tags(), MediaEngine::Tags{});
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(engine->tags(), expected, kTimeoutMs);
    engine->stop();
    QCOMPARE(engine->tags(), MediaEngine::Tags{});
    QVERIFY(title.isEmpty() || changes.count() >= 2);
}

void TestEngineDesktop::playsVideoOnlyForMovingPictures()
{
    const QString video = path(QStringLiteral("video.y4m"));
    QVERIFY(testmedia::writeY4m(video, 80, 60, 100, 10, Qt::red, Qt::blue));
    const QString sound = wav(QStringLiteral("sound.wav"), 5);
    auto engine = nullEngine();
    QSignalSpy changes(engine.get(), &MediaEngine::playsVideoChanged);

    engine->openFile(video);
    QTRY_VERIFY_WITH_TIMEOUT(engine->playsVideo(), kTimeoutMs);
    engine->openFile(sound);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.2, kTimeoutMs);
    QVERIFY(!engine->playsVideo());
    // One video after another: the second is a video too.
    engine->openFile(video);
    QTRY_VERIFY_WITH_TIMEOUT(engine->playsVideo(), kTimeoutMs);
    engine->openFile(video);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.2, kTimeoutMs);
    QVERIFY(engine->playsVideo());
    engine->stop();
    QVERIFY(!engine->playsVideo());
    QVERIFY(changes.count() >= 4);
}

void TestEngineDesktop::everySeekIsAnnounced()
{
    const QString file = wav(QStringLiteral("long.wav"), 5);
    auto engine = nullEngine();
    QSignalSpy seeks(engine.get(), &MediaEngine::seeked);
    engine->setPosition(1); // nothing loaded: no seek
    QCOMPARE(seeks.count(), 0);

    engine->openFile(file);
    QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 0, kTimeoutMs);
    engine->setPosition(2.5);
    engine->setPosition(-3);
    QCOMPARE(seeks.count(), 2);
    QCOMPARE(seeks.at(0).at(0).toDouble(), 2.5);
    QCOMPARE(seeks.at(1).at(0).toDouble(), 0.0);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() < 1, kTimeoutMs);
}

namespace {

// The loudest sample of the 16-bit PCM WAV file mpv wrote (what follows its data chunk's header).
int peakOf(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = in.readAll();
    const qsizetype data = bytes.indexOf("data");
    if (data < 0)
        return -1;
    int peak = 0;
    for (qsizetype i = data + 8; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(int(qint16(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8))));
    return peak;
}

} // namespace

// mpv's pcm output writes what would be heard to audiodump.wav in the
// working folder: the level set is the level played, and mute is apart from it.
void TestEngineDesktop::volumeReachesTheSound()
{
    const QString tone = wav(QStringLiteral("tone.wav"), 0.5);
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const auto peakAt = [&](int level) {
        MpvEngine::Options options = silentEngineOptions();
        options.audioOutput = "pcm";
        auto engine = std::make_unique<MpvEngine>(options);
        QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
        engine->setVolume(level);
        engine->openFile(tone);
        if (!QTest::qWaitFor([&] { return ends.count() > 0; }, kTimeoutMs))
            return -1;
        engine.reset(); // the dump is complete once the engine is gone
        return peakOf(m_dir.filePath(QStringLiteral("audiodump.wav")));
    };
    const int full = peakAt(100);
    const int half = peakAt(50);
    const int silent = peakAt(0);
    QVERIFY2(full > 5000, qPrintable(QString::number(full)));
    QVERIFY2(half > 0 && half < full / 2, qPrintable(QStringLiteral("%1 of %2").arg(half).arg(full)));
    QCOMPARE(silent, 0);

    // Held to 0-100, read back, announced once a change.
    MpvEngine engine(silentEngineOptions());
    QSignalSpy changes(&engine, &MediaEngine::volumeChanged);
    for (const int level : {150, 100, -5, 0, 40})
        engine.setVolume(level);
    QCOMPARE(engine.volume(), 40);
    QCOMPARE(changes.count(), 2); // from 100, the start: 150 and 100 change nothing, nor 0 twice
    QCOMPARE(changes.at(0).at(0).toInt(), 0);
}

QTEST_MAIN(TestEngineDesktop)
#include "tst_engine_desktop.moc"

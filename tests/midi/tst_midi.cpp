// MIDI files through the libmpv engine with null outputs: they play, end,
// restart, pause and seek like any file; damaged and disguised files; no
// SoundFont; and the engine's own protocol out of reach of any path.
#include "engine/enginetestbase.h"

#include "engine/midi/midisynth.h"
#include "video/positionstrip.h"
#include "support/filebytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

class TestMidi final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { qunsetenv("ONDAVIA_SOUNDFONT"); }
    void playsEndsAndRestarts();
    void pausesAndSeeks();
    void damagedAndDisguisedFiles_data();
    void damagedAndDisguisedFiles();
    void withoutASoundFontNothingPlays_data();
    void withoutASoundFontNothingPlays();
    void ownProtocolIsOutOfReach();
    void notesPiledUpDoNotHoldUpPlayback();
    void aLongOpenEndsWithTheNextFileAndTheEngine();

private:
    QString midi(const QString &name, double seconds)
    {
        const QString file = path(name);
        if (!testmedia::writeMidi(file, seconds, 3))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString file = path(name);
        if (!writeBytes(file, bytes))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }
};

void TestMidi::initTestCase()
{
    QVERIFY2(!MidiSynth::soundFontPath().isEmpty(),
             "no General MIDI SoundFont: scripts/deps.sh installs timgm6mb-soundfont");
}

// It plays for its length, not less, ends once, and position 0 with play
// plays it all again; the control's strip shows its length.
void TestMidi::playsEndsAndRestarts()
{
    const QString file = midi(QStringLiteral("song.mid"), 1.0);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    engine->setMuted(true);
    const PositionStrip strip(*engine);

    QElapsedTimer clock;
    clock.start();
    engine->openFile(file);
    QCOMPARE(engine->fileName(), file);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine->duration() - 1.0) < 0.01, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(strip.timeText(), QStringLiteral("0:00 / 0:01"), kTimeoutMs);
    for (int round = 1; round <= 2; ++round) {
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), round, kTimeoutMs);
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(engine->position() > 0.9);
        QCOMPARE(engine->fileName(), file);
        QTest::qWait(500);
        QCOMPARE(ends.count(), round);
        clock.restart();
        engine->setPosition(0);
        QCOMPARE(engine->play(), MediaEngine::PlayResult::Ok);
    }
    QCOMPARE(engine->isMuted(), true);
    engine->setMuted(false);
    QCOMPARE(engine->isMuted(), false);
    QCOMPARE(failures.count(), 0);
}

void TestMidi::pausesAndSeeks()
{
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(midi(QStringLiteral("long.mid"), 4.0));
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.3, kTimeoutMs);

    QVERIFY2(driftWhilePaused(*engine, 500) < 0.05, "the position moved while paused");

    engine->setPosition(3.0);
    QCOMPARE(engine->play(), MediaEngine::PlayResult::Ok);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 3.1, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    // The last second, not the rest of the song.
    QVERIFY2(clock.elapsed() > 800 && clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
}

void TestMidi::damagedAndDisguisedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("duration"); // 0: it must not open
    QTest::addColumn<double>("tolerance");

    const QByteArray song = readBytes(midi(QStringLiteral("source.mid"), 2.0));
    const QByteArray wave = readBytes(wav(QStringLiteral("source.wav"), 0.5));
    QByteArray noise(4096, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);

    // Cut in the middle of its track: what comes before the cut plays.
    QTest::newRow("truncated MIDI") << "cut.mid" << song.left(song.size() / 2) << 1.0 << 0.3;
    QTest::newRow("MIDI cut in its header") << "header.mid" << song.left(10) << 0.0 << 0.0;
    QTest::newRow("random bytes named .mid") << "noise.mid" << noise << 0.0 << 0.0;
    QTest::newRow("WAV named .mid") << "wave.mid" << wave << 0.5 << 0.01;
    QTest::newRow("MIDI named .wav") << "song.wav" << song << 2.0 << 0.01;
    QTest::newRow("MIDI named .kar") << "song.kar" << song << 2.0 << 0.01;
    QTest::newRow("RIFF RMID") << "song.rmi" << testmedia::rmid(song) << 2.0 << 0.01;
    // 300 000 notes at one moment (900 KB): refused, with the reason.
    QTest::newRow("notes at one moment") << "burst.mid" << testmedia::notesAtOneMoment(300'000) << 0.0 << 0.0;
}

// No crash, no hang: what plays ends, what cannot is reported, and the engine
// plays a good file afterwards.
void TestMidi::damagedAndDisguisedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(double, duration);
    QFETCH(double, tolerance);
    const bool plays = duration > 0;
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);

    engine->openFile(write(name, content));
    if (plays) {
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
        QVERIFY2(qAbs(engine->duration() - duration) <= tolerance, qPrintable(QString::number(engine->duration())));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
        QVERIFY(!failures.at(0).at(1).toString().isEmpty());
        QCOMPARE(engine->fileName(), QString());
        QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed);
    }
    engine->openFile(midi(QStringLiteral("after.mid"), 0.3));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), plays ? 2 : 1, kTimeoutMs);
    QCOMPARE(failures.count(), plays ? 0 : 1);
}

void TestMidi::withoutASoundFontNothingPlays_data()
{
    QTest::addColumn<QString>("soundFont");
    QTest::newRow("none installed") << "/nonexistent/default-GM.sf2";
    QTest::newRow("not a SoundFont") << "text.sf2";
}

void TestMidi::withoutASoundFontNothingPlays()
{
    QFETCH(QString, soundFont);
    if (!soundFont.startsWith(QLatin1Char('/')))
        soundFont = write(soundFont, "just some words\n");
    qputenv("ONDAVIA_SOUNDFONT", QFile::encodeName(soundFont));
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);

    const QString file = midi(QStringLiteral("song.mid"), 0.5);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
    QCOMPARE(failures.at(0).at(0).toString(), file);
    QVERIFY2(failures.at(0).at(1).toString().contains(QLatin1StringView("SoundFont")),
             qPrintable(failures.at(0).at(1).toString()));
    QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed);

    engine->openFile(wav(QStringLiteral("other.wav"), 0.2)); // other files still play
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
}

// The address the engine hands mpv for a MIDI file, spelt as a path, in a
// playlist file or in another letter case, opens nothing.
void TestMidi::ownProtocolIsOutOfReach()
{
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    engine->openFile(midi(QStringLiteral("song.mid"), 2.0));
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.1, kTimeoutMs);
    const QString address = QString::fromLatin1(engine->midiProtocol().address());
    QVERIFY(address.contains(QLatin1StringView("://")));

    const QStringList spellings{address, address.toUpper(), QStringLiteral("ondavia-midi://song.mid"),
                                write(QStringLiteral("list.m3u"), address.toLatin1() + '\n')};
    for (const QString &spelling : spellings) {
        failures.clear();
        engine->openFile(spelling);
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
        QCOMPARE(engine->fileName(), QString());
        QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed);
    }
}

// 21 000 notes at the start of a one-second song, all FluidSynth can take
// spread over its blocks: the song starts at once and ends on time (sent in
// one go they held the start up for several seconds).
void TestMidi::notesPiledUpDoNotHoldUpPlayback()
{
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QElapsedTimer clock;
    clock.start();
    engine->openFile(write(QStringLiteral("pile.mid"), testmedia::notesAtOneMoment(21'000)));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(failures.count(), 0);
}

// A 60 MB file takes a while to read through; the next file and the end of
// the engine do not wait for it.
void TestMidi::aLongOpenEndsWithTheNextFileAndTheEngine()
{
    const QString big = write(QStringLiteral("big.mid"), testmedia::denseMidi(60'000'000, 4));
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(big);
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    engine->openFile(midi(QStringLiteral("next.mid"), 0.3));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));

    engine->openFile(big);
    QTest::qWait(100);
    clock.restart();
    engine.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestMidi)
#include "tst_midi.moc"

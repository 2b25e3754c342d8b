// The libmpv engine on real files with null outputs: the contract the window
// relies on, failures, and file names that must stay file names.
#include "enginetestbase.h"
#include "support/filebytes.h"

#include <QApplication>
#include <QFile>
#include <QThread>

#include <cmath>

#include <sys/stat.h>

// Drives an engine with silent outputs through the public calls and checks what comes back as
// signals and state. A typical test writes a short WAV into the shared folder, makes its own
// engine, attaches signal spies before opening the file and then waits with the QTRY macros, which
// run the event loop that delivers the engine's reports. Spy counts add up over a whole test, so
// an expected 2 or 3 includes the earlier ends. A fixed wait followed by the same count shows that
// no further signal came. The _data slots supply the rows for the slot of the same name.
class TestEngine final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void playsToTheEndOnce();
    void pauseKeepsTheFileAndPlayResumes();
    void positionRunsBetweenTheSecondsReported();
    void restartsAfterTheEndEachTime();
    void playAfterTheEndPlaysFromTheStart();
    void endsAreNotLostWhileTheGuiThreadIsBusy();
    void stopAndUnloadLeaveNothingLoaded();
    void kernelFilesAreRefused_data();
    void kernelFilesAreRefused();
    void unplayablePathsAreReported_data();
    void unplayablePathsAreReported();
    void awkwardNamesPlay_data();
    void awkwardNamesPlay();
    void openingAnotherFileReplacesTheFirst();
    void startPositionApplies();
    void autoRewindStopsAtTheStart();
    void loopFileKeepsPlaying();
    void unavailableEngineIsHarmless();
};

void TestEngine::playsToTheEndOnce()
{
    const QString file = wav(QStringLiteral("half.wav"), 0.5);
    auto engine = nullEngine();
    QVERIFY(engine->isAvailable());
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);

    engine->openFile(file);
    QCOMPARE(engine->fileName(), file);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(engine->fileName(), file); // a finished file stays loaded
    QVERIFY(qAbs(engine->duration() - 0.5) < 0.05);
    QVERIFY(engine->position() > 0.4);
    // Longer than the 0.5 s file, so a second run through it would end within the wait and raise
    // the count to 2.
    QTest::qWait(800);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(failures.count(), 0);
}

void TestEngine::pauseKeepsTheFileAndPlayResumes()
{
    // Long enough to pause near 0.2 s, resume, see another 0.2 s of movement and still have an end
    // left to wait for.
    const QString file = wav(QStringLiteral("long.wav"), 1.5);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(file);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.2, kTimeoutMs);

    // The helper leaves the engine paused, so the position read next is still where it stopped.
    // Had the pause not held, 600 ms of playing would pass the 0.05 s limit many times over.
    QVERIFY2(driftWhilePaused(*engine, 600) < 0.05, "the position moved while paused");
    const double pausedAt = engine->position();
    QCOMPARE(engine->fileName(), file);
    QCOMPARE(ends.count(), 0);

    QCOMPARE(engine->play(), MediaEngine::PlayResult::Ok);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > pausedAt + 0.2, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
}

// Position 0 and play restart a finished file; each end is reported once.
// mpv reports whole seconds; the position runs on between its reports, and
// timeChanged() comes as each second is reached, not with every block played.
void TestEngine::positionRunsBetweenTheSecondsReported()
{
    auto engine = nullEngine();
    // Measuring starts at about 1.0 s and lasts 1.5 s, so it finishes near 2.5 s, well before the
    // end of the file could stop the position.
    engine->openFile(wav(QStringLiteral("four.wav"), 4.0));
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 1.0, kTimeoutMs);
    // Attached only now, so that the reports of the first second are not in the count.
    QSignalSpy times(engine.get(), &MediaEngine::timeChanged);
    QElapsedTimer wall;
    wall.start();
    const double from = engine->position();
    QTest::qWait(1500);
    const double moved = engine->position() - from;
    const double elapsed = double(wall.elapsed()) / 1000;
    // The position has to advance with the wall clock. If it only jumped at whole seconds, 1.5 s
    // of waiting would show as 1 or 2 s moved, off by 0.5.
    QVERIFY2(qAbs(moved - elapsed) < 0.15, qPrintable(QStringLiteral("%1 s in %2 s").arg(moved).arg(elapsed)));
    // A window of 1.5 s holds one or two whole seconds: from 1.1 to 2.6 only 2 is passed, from 1.6
    // to 3.1 both 2 and 3.
    QVERIFY2(times.count() >= 1 && times.count() <= 2, qPrintable(QString::number(times.count())));
    for (const QList<QVariant> &told : times) {
        const double position = told.at(0).toDouble();
        // Each report must come just after its second is reached: 2.05 leaves 0.05 and passes, 2.6
        // leaves 0.6 and fails.
        QVERIFY2(position - std::floor(position) < 0.2, qPrintable(QString::number(position)));
    }
}

void TestEngine::restartsAfterTheEndEachTime()
{
    const QString file = wav(QStringLiteral("short.wav"), 0.3);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    // The first playing gave one end, so restart 1 must bring the count to 2 and restart 5 to 6.
    for (int restart = 1; restart <= 5; ++restart) {
        engine->setPosition(0);
        QCOMPARE(engine->play(), MediaEngine::PlayResult::Ok);
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1 + restart, kTimeoutMs);
    }
    QTest::qWait(800);
    QCOMPARE(ends.count(), 6);
}

// Play on a file that ended (the last of a list) plays it again, without a seek first.
void TestEngine::playAfterTheEndPlaysFromTheStart()
{
    const QString file = wav(QStringLiteral("again.wav"), 0.4);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(engine->play(), MediaEngine::PlayResult::Ok);
    // Checked before the event loop runs again, so play() itself must change the state.
    QCOMPARE(engine->playbackState(), MediaEngine::PlaybackState::Playing);
    // The finished file stood near 0.4 s, so a position below 0.3 shows that it went back.
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() < 0.3, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, kTimeoutMs);
    // Play on a paused file in the middle still resumes where it was.
    engine->setPosition(0.1);
    engine->pause();
    QVERIFY(driftWhilePaused(*engine, 200) < 0.05);
    const double pausedAt = engine->position();
    QCOMPARE(engine->play(), MediaEngine::PlayResult::Ok);
    QTest::qWait(50);
    // Paused at 0.1 s, for example, the limit is 0.09. A restart would be only about 0.05 s in
    // after the 50 ms wait.
    QVERIFY2(engine->position() >= pausedAt - 0.01, "a paused file restarted instead of resuming");
}

// mpv folds what changes while nobody reads its events into one report; an
// end that starts and finishes while the GUI thread is busy still counts once.
void TestEngine::endsAreNotLostWhileTheGuiThreadIsBusy()
{
    const QString file = wav(QStringLiteral("busy.wav"), 0.3);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);

    engine->setPosition(0);
    engine->play();
    // Unlike QTest::qWait, msleep runs no event loop, so nothing queued for this thread is
    // delivered until the next QTRY.
    QThread::msleep(900); // the restart plays to its end meanwhile
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, kTimeoutMs);

    // The same for a new file: its loading, playing and end all fall within the sleep.
    engine->openFile(wav(QStringLiteral("busy2.wav"), 0.3));
    QThread::msleep(900);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 3, kTimeoutMs);
    QTest::qWait(500);
    QCOMPARE(ends.count(), 3);
}

void TestEngine::stopAndUnloadLeaveNothingLoaded()
{
    const QString file = wav(QStringLiteral("stop.wav"), 0.6);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    QSignalSpy loaded(engine.get(), &MediaEngine::loadedChanged);

    QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed); // nothing loaded yet
    // Both ways of leaving a file must meet the same checks, so they run through one body as
    // member pointers.
    for (const auto leave : {&MediaEngine::unload, &MediaEngine::stop}) {
        engine->openFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.1, kTimeoutMs);
        // Drops the signals from opening the file, so the count of 1 below belongs to the leaving
        // call alone.
        loaded.clear();
        (engine.get()->*leave)();
        // No event loop runs between the call and these checks, so name, position and signal must
        // all be settled when it returns.
        QCOMPARE(engine->fileName(), QString());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(engine->position(), 0.0);
        QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed);
    }
    QTest::qWait(1000); // past the file's end
    QCOMPARE(ends.count(), 0);
}

void TestEngine::kernelFilesAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("procfs, a regular empty file") << "/proc/self/stat";
    QTest::newRow("sysfs") << "/sys/kernel/address_bits";
}

// Files of procfs and sysfs call themselves regular; a read of some waits for
// ever. They are refused as devices are, without being read.
void TestEngine::kernelFilesAreRefused()
{
    QFETCH(QString, file);
    const QFileInfo info(file);
    // The sysfs entry is not present on every system, and a missing file would fail for another
    // reason than the one tested.
    if (!info.isFile())
        QSKIP("no such file here");
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
    // The signal carries the path as its first argument and the reason as its second.
    const QString said = failures.at(0).at(1).toString();
    QVERIFY2(said.contains(QStringLiteral("/proc, /sys")), qPrintable(said));
    QCOMPARE(engine->fileName(), QString());
}

void TestEngine::unplayablePathsAreReported_data()
{
    // Made in the test folder ("/" at the end: a folder, "|": a pipe), unless
    // it is an absolute path or an address.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing file") << "missing.wav" << QByteArray();
    QTest::newRow("folder") << "folder.wav/" << QByteArray();
    QTest::newRow("pipe nobody writes to") << "pipe.wav|" << QByteArray();
    QTest::newRow("endless device") << "/dev/zero" << QByteArray();
    QTest::newRow("text named .mp3") << "text.mp3" << QByteArray("just some words\n");
    QTest::newRow("empty path") << "" << QByteArray();
    QTest::newRow("av lavfi source") << "av://lavfi:sine=frequency=440:duration=1" << QByteArray();
    QTest::newRow("upper-case scheme") << "AV://lavfi:sine" << QByteArray();
    QTest::newRow("lavfi source") << "lavfi://sine" << QByteArray();
    QTest::newRow("edl source") << "edl://%0%" << QByteArray();
    QTest::newRow("memory source") << "memory://abc" << QByteArray();
    QTest::newRow("file descriptor") << "fd://0" << QByteArray();
}

// No crash, no hang: each is reported, play() fails, and the engine plays
// a good file right afterwards.
void TestEngine::unplayablePathsAreReported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QString target = name;
    // Only plain names are placed in the test folder. The empty path, addresses and /dev/zero go
    // to the engine exactly as written in the row.
    if (!name.isEmpty() && !name.contains(QLatin1StringView("://")) && !name.startsWith(QLatin1Char('/'))) {
        target = path(name);
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(target));
        if (name.endsWith(QLatin1Char('|'))) {
            // The mark is not part of the name: "pipe.wav|" becomes a pipe called pipe.wav.
            // Opening a pipe for reading normally blocks until somebody opens it for writing, and
            // here nobody does.
            target.chop(1);
            QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        }
        if (!content.isEmpty())
            QVERIFY(writeBytes(target, content));
    }
    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);

    engine->openFile(target);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
    // The path comes back exactly as it was passed in, so a listener can match the failure to its
    // request.
    QCOMPARE(failures.at(0).at(0).toString(), target);
    QVERIFY(!failures.at(0).at(1).toString().isEmpty());
    QCOMPARE(engine->fileName(), QString());
    QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed);

    const QString good = wav(QStringLiteral("after.wav"), 0.2);
    engine->openFile(good);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    // Still the one failure from before: the good file adds none.
    QCOMPARE(failures.count(), 1);
}

void TestEngine::awkwardNamesPlay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("relative"); // passed as a path relative to the working folder
    QTest::newRow("spaces") << "a file with spaces.wav" << false;
    QTest::newRow("double quotes") << "say \"hi\".wav" << false;
    QTest::newRow("semicolon") << "one;two.wav" << false;
    // mpv replaces ${path} with a property's value in strings it expands, so this name must reach
    // it without expansion.
    QTest::newRow("property expansion") << "${path}.wav" << false;
    // The quote and semicolons would end the argument and start a quit command if the name were
    // pasted into a command line.
    QTest::newRow("command-like") << "x.wav\" ; quit ; \".wav" << false;
    // Only a relative name can begin with the dash and be taken for an option, as an absolute path
    // begins with a slash.
    QTest::newRow("leading dash, relative") << "-v.wav" << true;
    QTest::newRow("just a dash, relative") << "-" << true;
    QTest::newRow("plain relative") << "plain.wav" << true;
    QTest::newRow("non-ASCII letters") << "Grüße ñandú 日本.wav" << false;
}

void TestEngine::awkwardNamesPlay()
{
    QFETCH(QString, name);
    QFETCH(bool, relative);
    const QString file = wav(name, 0.2);
    const QString previous = QDir::currentPath();
    // wav() writes into the test folder, so relative names resolve only while that is the working
    // folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QString given = relative ? name : file;

    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    engine->openFile(given);
    // The name is kept as given: a relative one is not turned into an absolute path.
    QCOMPARE(engine->fileName(), given);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(failures.count(), 0);
    QVERIFY(qAbs(engine->duration() - 0.2) < 0.05);
    QDir::setCurrent(previous);
}

// The end and the failures of the file opened first are not reported for the second.
void TestEngine::openingAnotherFileReplacesTheFirst()
{
    const QString first = wav(QStringLiteral("first.wav"), 0.4);
    const QString second = wav(QStringLiteral("second.wav"), 1.2);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(first);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);

    engine->openFile(path(QStringLiteral("missing.wav")));
    // Both calls are made without the event loop running in between, so the second file is
    // requested while the first request's outcome is still undelivered.
    engine->openFile(second); // before the failure of the one above is reported
    QCOMPARE(engine->fileName(), second);
    // Only the second file, 1.2 s long, can satisfy this; the first lasts 0.4 s.
    QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 1.1, kTimeoutMs);
    // Leaves time for a late report about the earlier files to arrive while the second is still
    // playing.
    QTest::qWait(400);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(engine->fileName(), second);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, kTimeoutMs);
}

void TestEngine::startPositionApplies()
{
    const QString file = wav(QStringLiteral("start.wav"), 2.0);
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    // Set before opening, as it applies to the file opened next. From 1.5 s, only 0.5 s of the 2 s
    // remain to be played.
    engine->setStartPosition(1.5);
    QElapsedTimer clock;
    clock.start();
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    // Playing the whole file would take about 2 s, so an end within 1.5 s, loading included, means
    // the beginning was skipped.
    QVERIFY2(clock.elapsed() < 1500, "the file did not start at 1.5 s");

    engine->setStartPosition(0);
    engine->openFile(file);
    QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 0, kTimeoutMs);
    // With the old start position still in force this would read at least 1.5.
    QVERIFY(engine->position() < 0.5);
}

void TestEngine::autoRewindStopsAtTheStart()
{
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->setAutoRewind(true);
    engine->openFile(wav(QStringLiteral("rewind.wav"), 0.3));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() < 0.05, kTimeoutMs);
    // More than twice the file's length, so playing on from the start would move the position or
    // report a second end.
    QTest::qWait(700);
    QVERIFY2(engine->position() < 0.05, "it played on after rewinding");
    QCOMPARE(ends.count(), 1);
    QVERIFY(!engine->fileName().isEmpty());
}

void TestEngine::loopFileKeepsPlaying()
{
    auto engine = nullEngine();
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->setLoopFile(true);
    engine->openFile(wav(QStringLiteral("loop.wav"), 0.3));
    // Time for about four passes of the 0.3 s file, none of which may count as an end.
    QTest::qWait(1200);
    QCOMPARE(ends.count(), 0);
    engine->setLoopFile(false);
    // With looping switched off during playback, the pass under way runs out and gives the one
    // end.
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
}

void TestEngine::unavailableEngineIsHarmless()
{
    MpvEngine::Options options;
    options.videoOutput = "="; // a value libmpv refuses
    MpvEngine engine(options);
    QVERIFY(!engine.isAvailable());
    QVERIFY(!engine.unavailableReason().isEmpty());
    QCOMPARE(engine.videoOutput(), nullptr); // the video area shows black
    QSignalSpy failures(&engine, &MediaEngine::openFailed);

    engine.openFile(wav(QStringLiteral("none.wav"), 0.2));
    QCOMPARE(engine.play(), MediaEngine::PlayResult::Failed);
    QTRY_COMPARE(failures.count(), 1);
    // The failure on opening repeats the engine's own reason, so the user sees why nothing plays.
    QCOMPARE(failures.at(0).at(1).toString(), engine.unavailableReason());
    // These calls have no result to compare; the test is that they return and leave the engine
    // without a file.
    engine.pause();
    engine.setPosition(0);
    engine.setMuted(true);
    engine.setDisplaySize(MediaEngine::DisplaySize::Double);
    engine.setLoopFile(true);
    engine.stop();
    QCOMPARE(engine.fileName(), QString());
    QCOMPARE(engine.play(), MediaEngine::PlayResult::Failed);
}

// One test object runs all the slots, so the folder and the files in it last from the first test
// to the last.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"

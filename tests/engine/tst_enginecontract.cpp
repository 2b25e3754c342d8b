// The rules written in mediaengine.h, one table run against both engines:
// the libmpv engine on real files with null outputs, and the recording
// double the window tests drive, so the double cannot drift from the engine.
#include "enginetestbase.h"
#include "support/recordingengine.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using State = MediaEngine::PlaybackState;

// One engine under test, and how a played file reaches its end with it.
struct Subject
{
    MediaEngine &engine;
    QString file;    // a short file that plays
    QString missing; // a path that does not open
    // Returns once the end has been signalled: the double is told to finish, while the libmpv
    // engine is waited for in the event loop.
    std::function<void()> playToTheEnd;
};

using Rule = std::function<void(Subject &)>;

void opensAndPlays(Subject &s)
{
    MediaEngine &e = s.engine;
    QCOMPARE(e.fileName(), QString());
    QCOMPARE(e.playbackState(), State::Stopped);
    QCOMPARE(e.play(), MediaEngine::PlayResult::Failed); // nothing loaded yet
    QSignalSpy states(&e, &MediaEngine::playbackStateChanged);
    e.openFile(s.file);
    // No wait before these checks: the name and the Playing state must be in place when openFile()
    // returns, whether or not loading has finished.
    QCOMPARE(e.fileName(), s.file);
    QCOMPARE(e.playbackState(), State::Playing);
    QCOMPARE(states.count(), 1);
}

void pauseKeepsTheFileAndPlayResumes(Subject &s)
{
    MediaEngine &e = s.engine;
    e.openFile(s.file);
    e.pause();
    QCOMPARE(e.fileName(), s.file);
    QCOMPARE(e.playbackState(), State::Paused);
    QCOMPARE(e.play(), MediaEngine::PlayResult::Ok);
    QCOMPARE(e.playbackState(), State::Playing);
}

void endsOnceHeldPausedAndRestarts(Subject &s)
{
    MediaEngine &e = s.engine;
    QSignalSpy ends(&e, &MediaEngine::endOfStream);
    State atTheEnd = State::Stopped;
    // Reads the state inside the signal, so the engine must already be paused when it emits.
    // Starting from Stopped, the check below cannot pass unless this has run.
    QObject::connect(&e, &MediaEngine::endOfStream, &e, [&] { atTheEnd = e.playbackState(); });
    e.openFile(s.file);
    // The second round proves that a finished file, rewound and played, can end again; comparing
    // with round allows exactly one signal per run.
    for (int round = 1; round <= 2; ++round) {
        s.playToTheEnd();
        QCOMPARE(ends.count(), round);
        QCOMPARE(atTheEnd, State::Paused);
        QCOMPARE(e.fileName(), s.file); // a finished file stays loaded
        e.setPosition(0);
        QCOMPARE(e.play(), MediaEngine::PlayResult::Ok);
        QCOMPARE(e.playbackState(), State::Playing);
    }
}

void muteIsTheEnginesNotTheFiles(Subject &s)
{
    MediaEngine &e = s.engine;
    QCOMPARE(e.isMuted(), false);
    e.setMuted(true);
    // Muted before anything is loaded, so both opening and unloading get the chance to reset it,
    // and neither may.
    e.openFile(s.file);
    QCOMPARE(e.isMuted(), true);
    e.unload();
    QCOMPARE(e.isMuted(), true);
    e.setMuted(false);
    QCOMPARE(e.isMuted(), false);
}

void stopAndUnloadLeaveNothingLoaded(Subject &s)
{
    MediaEngine &e = s.engine;
    for (const auto leave : {&MediaEngine::stop, &MediaEngine::unload}) {
        e.openFile(s.file);
        // Made after openFile(), so it counts only the change caused by leaving.
        QSignalSpy loaded(&e, &MediaEngine::loadedChanged);
        (e.*leave)();
        QCOMPARE(e.fileName(), QString());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(e.position(), 0.0);
        QCOMPARE(e.playbackState(), State::Stopped);
        QCOMPARE(e.play(), MediaEngine::PlayResult::Failed);
    }
}

void aFileThatDoesNotOpenIsReported(Subject &s)
{
    MediaEngine &e = s.engine;
    QSignalSpy failures(&e, &MediaEngine::openFailed);
    e.openFile(s.missing);
    // The failure may come later from the event loop, so it is waited for rather than compared at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 10000);
    QCOMPARE(failures.at(0).at(0).toString(), s.missing);
    QCOMPARE(e.fileName(), QString());
    QCOMPARE(e.playbackState(), State::Stopped);
    QCOMPARE(e.play(), MediaEngine::PlayResult::Failed);
    e.openFile(s.file); // and the next file plays
    QCOMPARE(e.playbackState(), State::Playing);
}

void fullScreenScalesThePicture(Subject &s)
{
    MediaEngine &e = s.engine;
    QVERIFY(!e.isScaledToScreen());
    e.setFullScreen(true);
    QVERIFY(e.isScaledToScreen());
    e.setDisplaySize(MediaEngine::DisplaySize::FullScreen); // already on
    e.setDisplaySize(MediaEngine::DisplaySize::Double);     // a zoom leaves it on
    QVERIFY(e.isScaledToScreen());
    // One call ends the scaling, even though it was asked for twice above and a zoom was chosen in
    // between.
    e.setFullScreen(false);
    QVERIFY(!e.isScaledToScreen());
    // Choosing the FullScreen size is a second way in, equal to setFullScreen(true).
    e.setDisplaySize(MediaEngine::DisplaySize::FullScreen);
    QVERIFY(e.isScaledToScreen());
}

void speedIsHeldToItsRangeAndStays(Subject &s)
{
    MediaEngine &e = s.engine;
    QSignalSpy changes(&e, &MediaEngine::speedChanged);
    QCOMPARE(e.speed(), 1.0);
    // Pairs of the speed given and the speed read back. Values outside the range are held to its
    // nearer end; NaN, which compares false with everything, must come out as the minimum.
    const std::pair<double, double> cases[] = {{2, 2},
                                               {5, MediaEngine::kMaxSpeed},
                                               {0.1, MediaEngine::kMinSpeed},
                                               {qQNaN(), MediaEngine::kMinSpeed},
                                               {1.331, 1.331}};
    for (const auto &[given, read] : cases) {
        e.setSpeed(given);
        QCOMPARE(e.speed(), read);
    }
    // Five calls, four changes: 1 to 2, to the maximum, to the minimum, then to 1.331. NaN arrives
    // when the speed is already the minimum.
    QCOMPARE(changes.count(), 4); // NaN changes nothing
    e.openFile(s.file);
    e.stop();
    e.openFile(s.file);
    QCOMPARE(e.speed(), 1.331); // the engine's, not the file's
    e.setSpeed(1);
}

void abLoopAndDelaysBelongToTheFile(Subject &s)
{
    MediaEngine &e = s.engine;
    e.openFile(s.file);
    // Both spies start after openFile(), so the counts below cover only what the rule itself sets.
    QSignalSpy loops(&e, &MediaEngine::abLoopChanged);
    QSignalSpy delays(&e, &MediaEngine::delaysChanged);
    e.setAbLoop({0.2, 0.1});
    QCOMPARE(e.abLoop(), (MediaEngine::AbLoop{0.1, 0.2})); // B before A: the other way round
    e.setAudioDelay(0.1);
    e.setSubtitleDelay(-0.3);
    QCOMPARE(e.audioDelay(), 0.1);
    QCOMPARE(e.subtitleDelay(), -0.3);
    QCOMPARE(loops.count(), 1);
    QCOMPARE(delays.count(), 2);
    // Opening the same file again counts as leaving it. It also leaves a file loaded, which the
    // second pass needs for its loop and delay before stop().
    for (const auto &leave :
         {std::function<void()>([&] { e.openFile(s.file); }), std::function<void()>([&] { e.stop(); })}) {
        // A loop with A set and B still open has to be cleared as well.
        e.setAbLoop({0.1, std::nullopt});
        e.setAudioDelay(0.2);
        leave();
        QCOMPARE(e.abLoop(), MediaEngine::AbLoop{});
        QCOMPARE(e.audioDelay(), 0.0);
        QCOMPARE(e.subtitleDelay(), 0.0);
    }
    // One from the first loop, then two in each of the two passes: set and cleared.
    QCOMPARE(loops.count(), 5);
}

void aScreenshotWithoutVideoFails(Subject &s)
{
    MediaEngine &e = s.engine;
    QSignalSpy saved(&e, &MediaEngine::screenshotSaved);
    QSignalSpy failed(&e, &MediaEngine::screenshotFailed);
    const QString picture = QFileInfo(s.file).absolutePath() + QStringLiteral("/picture.png");
    e.saveScreenshot(picture); // nothing loaded
    e.openFile(s.file);        // sound alone
    e.saveScreenshot(picture);
    // Neither call may signal before it returns, so a caller can rely on hearing the answer
    // afterwards.
    QCOMPARE(failed.count(), 0); // told from the event loop
    QTRY_COMPARE(failed.count(), 2);
    QCOMPARE(failed.at(1).at(0).toString(), picture);
    QCOMPARE(saved.count(), 0);
    QVERIFY(!QFile::exists(picture));
}

void aLeavingFileIsAnnouncedWithItsPlace(Subject &s)
{
    MediaEngine &e = s.engine;
    QSignalSpy leaving(&e, &MediaEngine::fileLeaving);
    QString loadedThen;
    QObject::connect(&e, &MediaEngine::fileLeaving, &e, [&] { loadedThen = e.fileName(); });
    e.openFile(s.missing); // never loaded: leaves unannounced
    // An empty name shows that the failed open is over, so it cannot mix with the leaves below.
    QTRY_COMPARE_WITH_TIMEOUT(e.fileName(), QString(), 10000);
    const std::function<void()> leaves[] = {[&] { e.stop(); }, [&] { e.unload(); }, [&] { e.openFile(s.file); }};
    for (const auto &leave : leaves) {
        e.openFile(s.file);
        e.setPosition(0.1);
        leave();
    }
    // One per pass: stop(), unload(), and the second openFile() of the last pass. The openFile()
    // that begins each pass finds nothing loaded and announces nothing, and the file left open at
    // the end has not been left yet.
    QCOMPARE(leaving.count(), 3);
    for (const QList<QVariant> &args : leaving) {
        QCOMPARE(args.at(0).toString(), s.file);
        QCOMPARE(args.at(1).toDouble(), 0.1);
    }
    // Read during the signal, so the announcement must come while the old file is still the loaded
    // one. Each signal overwrites it; this checks the last, where another open follows.
    QCOMPARE(loadedThen, s.file);
}

} // namespace

// Lets the test table store a std::function in its "rule" column and QFETCH read it back. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Rule)

class TestEngineContract final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

void TestEngineContract::rules_data()
{
    QTest::addColumn<bool>("recording"); // else the libmpv engine
    QTest::addColumn<Rule>("rule");
    const std::pair<const char *, Rule> rules[] = {
        {"1, 2, 11: open plays", opensAndPlays},
        {"4, 11: pause and play", pauseKeepsTheFileAndPlayResumes},
        {"5, 6, 11: the end, and restarts", endsOnceHeldPausedAndRestarts},
        {"8: mute", muteIsTheEnginesNotTheFiles},
        {"3, 9: stop and unload", stopAndUnloadLeaveNothingLoaded},
        {"10: a failed open", aFileThatDoesNotOpenIsReported},
        {"12: full screen scaling", fullScreenScalesThePicture},
        {"20: speed", speedIsHeldToItsRangeAndStays},
        {"23, 24, 25: A-B loop and delays", abLoopAndDelaysBelongToTheFile},
        {"22: a screenshot needs video", aScreenshotWithoutVideoFails},
        {"26: a file leaving", aLeavingFileIsAnnouncedWithItsPlace},
    };
    // Every rule gets a row for each engine, so a failure names both the rule and the engine that
    // broke it.
    for (const bool recording : {false, true}) {
        for (const auto &[name, rule] : rules)
            QTest::addRow("%s, %s", recording ? "recording" : "libmpv", name) << recording << rule;
    }
}

void TestEngineContract::rules()
{
    QFETCH(bool, recording);
    QFETCH(Rule, rule);
    // Long enough for the loop from 0.1 to 0.2 and the seek to 0.1, short enough to be played to
    // its end twice.
    const QString file = wav(QStringLiteral("contract.wav"), 0.3);
    const QString missing = path(QStringLiteral("missing.wav"));
    if (recording) {
        RecordingEngine engine;
        // The double opens no real files: it is told which path must fail.
        engine.unopenable = {missing};
        Subject subject{engine, file, missing, [&engine] { engine.finishPlaying(); }};
        rule(subject);
        return;
    }
    auto engine = nullEngine();
    QVERIFY(engine->isAvailable());
    // Separate from any spy inside the rule, and declared before the subject whose lambda refers
    // to it.
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    Subject subject{*engine, file, missing, [&ends] {
                        // Waits for one more end than there has been so far, so the same lambda
                        // serves every round.
                        const qsizetype before = ends.count();
                        QTRY_VERIFY_WITH_TIMEOUT(ends.count() > before, kTimeoutMs);
                    }};
    // A failed check inside a rule returns from the rule alone, but Qt Test still records it
    // against the current row.
    rule(subject);
}

QTEST_MAIN(TestEngineContract)
#include "tst_enginecontract.moc"

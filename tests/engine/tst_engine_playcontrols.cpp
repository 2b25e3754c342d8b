// What the libmpv engine does with speed, chapters, screenshots and the A-B
// loop on real files FFmpeg writes; and the chapter steps' rules on the
// recording double, where the position is exact.
#include "enginetestbase.h"
#include "support/ffmpegmedia.h"
#include "support/recordingengine.h"

#include <QImage>

namespace {

using Chapters = QList<MediaEngine::Chapter>;

} // namespace

// Checks playback controls by opening a file in a fresh engine for each test, waiting until
// playback reaches a known point, then acting and reading back positions, signals or saved
// pictures. initTestCase must run first, since it writes the two videos that the chapter and frame
// tests share; the other tests on the real engine write their own media. Because real playback
// moves on while a test looks at it, those tests check positions against ranges, while
// chapterSteps sets a position and expects one exact seek.
class TestEnginePlayControls final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void speedMakesTheFilePlayFaster();
    void listsTheChaptersAndStepsThroughThem();
    void chapterSteps_data();
    void chapterSteps();
    void screenshotIsTheFrameAtItsOwnSize();
    void screenshotShowsTheSubtitlesShown();
    void abLoopGoesBackToA();

private:
    // Opens a file with the engine and waits until it plays past `seconds`.
    void playPast(MediaEngine &engine, const QString &file, double seconds);

    QString m_chaptered;
    QString m_redBlue;
};

void TestEnginePlayControls::initTestCase()
{
    m_chaptered = path(QStringLiteral("chapters.mkv"));
    // Chapters start at 0 and 4 of 8 seconds, so a jump to the second leaves about four seconds to
    // play on in.
    QVERIFY(testmedia::writeChapteredMatroska(m_chaptered, 8,
                                              {{QStringLiteral("Opening"), 0}, {QStringLiteral("Second part"), 4}}));
    m_redBlue = path(QStringLiteral("red over blue.mkv"));
    QVERIFY(testmedia::writeH264(m_redBlue, 96, 64, 3, Qt::red, Qt::blue));
}

void TestEnginePlayControls::playPast(MediaEngine &engine, const QString &file, double seconds)
{
    engine.openFile(file);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > seconds, kTimeoutMs);
}

void TestEnginePlayControls::speedMakesTheFilePlayFaster()
{
    auto engine = nullEngine();
    // Set before any file is open, so the test also shows that the speed carries over to a file
    // opened later.
    engine->setSpeed(2);
    playPast(*engine, wav(QStringLiteral("ten.wav"), 10), 0.5);
    const double from = engine->position();
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(3000);
    // The clock never runs past a second mpv has not reported: at 1x the
    // position would move 4 s at the most.
    const double rate = (engine->position() - from) / (double(timer.elapsed()) / 1000);
    // At 2x, three seconds of waiting move the position about 6 s, a rate near 2. The 4 s possible
    // at 1x would give about 1.33, below the lower bound. Starting just past 0.5, playback ends
    // near 6.5, well inside the ten-second file.
    QVERIFY2(rate > 1.5 && rate < 2.4, qPrintable(QString::number(rate)));
}

void TestEnginePlayControls::listsTheChaptersAndStepsThroughThem()
{
    auto engine = nullEngine();
    QSignalSpy changes(engine.get(), &MediaEngine::chaptersChanged);
    engine->openFile(m_chaptered);
    const Chapters expected{{QStringLiteral("Opening"), 0}, {QStringLiteral("Second part"), 4}};
    QTRY_COMPARE_WITH_TIMEOUT(engine->chapters(), expected, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.3, kTimeoutMs);
    QCOMPARE(engine->currentChapter(), 0);
    QCOMPARE(engine->goToChapter(+1), 1);
    // Read without returning to the event loop, so the step itself must already have moved the
    // current chapter.
    QCOMPARE(engine->currentChapter(), 1);
    QCOMPARE(engine->goToChapter(+1), -1); // the last one
    QTest::qWait(1500);                    // mpv's reports agree: it plays on in chapter 2
    QVERIFY2(engine->position() > 4.9 && engine->position() < 6.5, qPrintable(QString::number(engine->position())));
    QCOMPARE(engine->currentChapter(), 1);
    QCOMPARE(engine->goToChapter(-1), 1); // more than a second in: its own start
    // The step before went back to 4, the second chapter's start; being in its first second, this
    // one goes on to the chapter before.
    QCOMPARE(engine->goToChapter(-1), 0);
    engine->stop();
    QCOMPARE(engine->chapters(), Chapters{});
    // One change for the list found on opening, one for the list emptied by stop; steps between
    // chapters add none.
    QCOMPARE(changes.count(), 2);
}

void TestEnginePlayControls::chapterSteps_data()
{
    QTest::addColumn<Chapters>("chapters");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("target"); // -1: no seek
    const Chapters three{{QStringLiteral("a"), 0}, {QStringLiteral("b"), 10}, {QStringLiteral("c"), 20}};
    const Chapters late{{QStringLiteral("a"), 5}, {QStringLiteral("b"), 10}};
    QTest::newRow("next") << three << 3.0 << +1 << 1;
    QTest::newRow("next from the last") << three << 25.0 << +1 << -1;
    // 15 is five seconds into the chapter starting at 10, so the step returns to that start; at
    // 10.5, in the next row, it goes to the chapter before.
    QTest::newRow("previous, far into a chapter") << three << 15.0 << -1 << 1;
    QTest::newRow("previous, in a chapter's first second") << three << 10.5 << -1 << 0;
    QTest::newRow("previous, a hair before a start (a seek's landing)") << three << 9.97 << -1 << 0;
    QTest::newRow("previous in the first chapter's first second") << three << 0.5 << -1 << 0;
    QTest::newRow("next before the first chapter") << late << 1.0 << +1 << 0;
    // At 1.0 no chapter has begun yet, the first starting at 5, so there is nothing to go back to
    // and no seek is made.
    QTest::newRow("previous before the first chapter") << late << 1.0 << -1 << -1;
    QTest::newRow("no chapters") << Chapters{} << 1.0 << +1 << -1;
}

void TestEnginePlayControls::chapterSteps()
{
    QFETCH(Chapters, chapters);
    QFETCH(double, position);
    QFETCH(int, step);
    QFETCH(int, target);
    RecordingEngine engine;
    engine.openFile(QStringLiteral("/film.mkv"));
    engine.chaptersFound(chapters);
    engine.playOnTo(position);
    // Drops what the setup recorded, leaving only the calls that goToChapter makes.
    engine.calls.clear();
    QCOMPARE(engine.goToChapter(step), target);
    // The 0 only keeps chapters.at() from being asked for index -1; the list is then not used. For
    // target 1 of the three chapters the expected call is "setPosition 10".
    const QStringList seek{QStringLiteral("setPosition %1").arg(target >= 0 ? chapters.at(target).start : 0)};
    QCOMPARE(engine.calls, target >= 0 ? seek : QStringList{});
}

void TestEnginePlayControls::screenshotIsTheFrameAtItsOwnSize()
{
    auto engine = nullEngine();
    QSignalSpy saved(engine.get(), &MediaEngine::screenshotSaved);
    QSignalSpy failed(engine.get(), &MediaEngine::screenshotFailed);
    engine->openFile(m_redBlue);
    QTRY_VERIFY_WITH_TIMEOUT(engine->playsVideo(), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.5, kTimeoutMs);
    const QString picture = path(QStringLiteral("frame 00-00-01.png"));
    engine->saveScreenshot(picture);
    // Waiting for the sum lets a failure end the wait as well; the next check tells which of the
    // two came.
    QTRY_COMPARE_WITH_TIMEOUT(saved.count() + failed.count(), 1, kTimeoutMs);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(saved.at(0).at(0).toString(), picture);
    const QImage image(picture, "PNG");
    QCOMPARE(image.size(), QSize(96, 64));
    // The colours meet at row 32 of 64, so rows 12 and 52 lie well away from the blurred edge that
    // video compression can leave.
    QVERIFY(isRed(image.pixel(48, 12)));
    QVERIFY(isBlue(image.pixel(48, 52)));

    // A path that is not absolute must be reported as failed, with no file left in the working
    // directory.
    engine->saveScreenshot(QStringLiteral("relative.png"));
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!QFile::exists(QStringLiteral("relative.png")));
}

void TestEnginePlayControls::screenshotShowsTheSubtitlesShown()
{
    const QString film = path(QStringLiteral("subtitled.mkv"));
    QVERIFY(testmedia::writeH264(film, 320, 240, 4, Qt::red, Qt::blue, QStringLiteral("Hello there, Ondavia")));
    auto engine = nullEngine();
    QSignalSpy saved(engine.get(), &MediaEngine::screenshotSaved);
    const auto subtitleShown = [&] {
        for (const MediaEngine::Track &t : engine->tracks()) {
            if (t.kind == MediaEngine::Track::Kind::Subtitle && t.selected)
                return true;
        }
        return false;
    };
    // The pixels of the picture taken now that are white: the subtitle's letters.
    const auto whitePixels = [&](const QString &name) {
        const QString picture = path(name);
        engine->saveScreenshot(picture);
        // Needs both the file and the signal. The -1 returned on a timeout fails either caller's
        // check, as it is neither above 50 nor equal to 0.
        if (!QTest::qWaitFor([&] { return QFile::exists(picture) && !saved.isEmpty(); }, kTimeoutMs))
            return -1;
        // Without this, the next call's wait could be met by the signal of the earlier picture.
        saved.clear();
        const QImage image(picture, "PNG");
        int white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Pure red and pure blue each have two channels near zero, so the background does
                // not count as white.
                white += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
            }
        }
        return white;
    };
    engine->openFile(film);
    // The list holds a single track although the film has video too, so first() below is the
    // subtitle.
    QTRY_VERIFY_WITH_TIMEOUT(engine->playsVideo() && engine->tracks().size() == 1, kTimeoutMs);
    engine->selectTrack(MediaEngine::Track::Kind::Subtitle, engine->tracks().first().id); // as from the menu
    QTRY_VERIFY_WITH_TIMEOUT(subtitleShown(), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.5, kTimeoutMs);
    // Holds the same moment of the film for both pictures, so that the subtitle is the only thing
    // that changes between them.
    engine->pause();
    const int withSubtitles = whitePixels(QStringLiteral("with.png"));
    QVERIFY2(withSubtitles > 50, qPrintable(QString::number(withSubtitles)));
    engine->selectTrack(MediaEngine::Track::Kind::Subtitle, MediaEngine::Track::none);
    QTRY_VERIFY_WITH_TIMEOUT(!subtitleShown(), kTimeoutMs);
    QTest::qWait(300);
    QCOMPARE(whitePixels(QStringLiteral("without.png")), 0);
}

void TestEnginePlayControls::abLoopGoesBackToA()
{
    auto engine = nullEngine();
    playPast(*engine, wav(QStringLiteral("six.wav"), 6), 0.2);
    engine->setAbLoop({1.0, 2.0});
    QElapsedTimer timer;
    timer.start();
    double furthest = 0;
    while (timer.elapsed() < 4000) { // two rounds and more
        QTest::qWait(50);
        // Only positions beyond 1.2 count, and the check after the loop wants more than 1.8:
        // playback must come close to B, not turn back early.
        if (engine->position() > 1.2)
            furthest = std::max(furthest, engine->position());
        // Half a second of slack past B at 2.0. Without the loop, four seconds of playing from 0.2
        // would reach about 4.2 and fail here.
        QVERIFY2(engine->position() < 2.5, qPrintable(QString::number(engine->position())));
    }
    QVERIFY(furthest > 1.8);
    QCOMPARE(engine->playbackState(), MediaEngine::PlaybackState::Playing);
    // An empty loop lifts the limit; passing 3 shows that playback is no longer sent back at 2.
    engine->setAbLoop({});
    QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 3, kTimeoutMs);
}

QTEST_MAIN(TestEnginePlayControls)
#include "tst_engine_playcontrols.moc"

// The position between mpv's reports of whole seconds: what a report, a seek
// and a seek landing do to it, and how it runs while the file plays.
#include "engine/playbackclock.h"

#include <QElapsedTimer>
#include <QTest>

class TestPlaybackClock final : public QObject
{
    Q_OBJECT

private slots:
    void reportsAndSeeks_data();
    void reportsAndSeeks();
    void runsWhilePlayingUpToTheNextSecond();
    void runsAtTheRateTheFilePlays();
};

// A step: a report of whole seconds (>= 0), a seek (seekTo(), landing at
// once), or kUnlanded (the seek after it has not landed yet).
using Steps = QList<double>;
Q_DECLARE_METATYPE(Steps)

namespace {

double seekTo(double seconds) { return -seconds - 1; }
constexpr double kUnlanded = -1000; // the next seek's step: it has not landed yet

} // namespace

void TestPlaybackClock::reportsAndSeeks_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<double>("position");
    QTest::newRow("first report") << Steps{3} << 3.0;
    QTest::newRow("the next second") << Steps{3, 4} << 4.0;
    QTest::newRow("back to the start (a loop)") << Steps{16, 0} << 0.0;
    QTest::newRow("a seek within the second reported") << Steps{seekTo(5.8), 5} << 5.8;
    QTest::newRow("a seek to 2 lands at 1.9997") << Steps{seekTo(2.0), 1} << 2.0;
    QTest::newRow("a later second after a seek") << Steps{seekTo(5.8), 7} << 7.0;
    QTest::newRow("the old place, before the seek lands") << Steps{10, kUnlanded, seekTo(5.8), 11} << 5.8;
}

void TestPlaybackClock::reportsAndSeeks()
{
    QFETCH(Steps, steps);
    QFETCH(double, position);
    PlaybackClock clock; // standing: no time passes in it
    bool land = true;
    for (const double step : steps) {
        if (step == kUnlanded) {
            land = false;
        } else if (step < 0) {
            clock.set(-step - 1);
            if (land)
                clock.settle();
        } else {
            clock.report(qint64(step));
        }
    }
    QCOMPARE(clock.position(), position);
}

void TestPlaybackClock::runsWhilePlayingUpToTheNextSecond()
{
    PlaybackClock clock;
    clock.setPlaying(true);
    QTest::qWait(200);
    QCOMPARE(clock.position(), 0.0); // nothing reported: the file has not started
    QElapsedTimer waited;
    waited.start();
    clock.report(3);
    QTest::qWait(300);
    const double running = clock.position();
    const double seconds = waited.elapsed() / 1000.0;
    if (seconds > 0.9)
        QSKIP("the machine is too busy: the wait took most of a second");
    // It ran by the time waited: no faster (a clock at its cap would pass
    // 3.99), no slower.
    QVERIFY2(running >= 3.28 && running <= 3 + seconds + 0.02,
             qPrintable(QStringLiteral("%1 after %2 s").arg(running).arg(seconds)));
    QTest::qWait(900); // mpv has not reported 4 yet
    QVERIFY2(clock.position() < 4.0 && clock.position() > 3.99, qPrintable(QString::number(clock.position())));
    clock.setPlaying(false);
    const double paused = clock.position();
    QTest::qWait(100);
    QCOMPARE(clock.position(), paused);
    clock.reset();
    QCOMPARE(clock.position(), 0.0);
}

void TestPlaybackClock::runsAtTheRateTheFilePlays()
{
    PlaybackClock clock;
    clock.setPlaying(true);
    clock.report(2);
    clock.setRate(0.25);
    QTest::qWait(400);
    const double slow = clock.position();
    QVERIFY2(slow > 2.08 && slow < 2.2, qPrintable(QString::number(slow))); // a quarter of 0.4 s
    clock.report(5);
    clock.setRate(4);
    QTest::qWait(150);
    const double fast = clock.position();
    QVERIFY2(fast > 5.55 && fast < 6.0, qPrintable(QString::number(fast))); // four times 0.15 s, below 6
}

QTEST_MAIN(TestPlaybackClock)
#include "tst_playbackclock.moc"

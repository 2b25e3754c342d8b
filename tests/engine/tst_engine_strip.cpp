// The video area's strip with the real engine: its place in the control,
// its time text, and seeking with the slider.
#include "enginetestbase.h"

#include "common/twips.h"
#include "video/videoarea.h"
#include "video/positionstrip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// Drives a real engine and a VideoArea together and reads the outcome off the strip's slider and
// time text. Qt Test calls init() and cleanup() around every test function and data row, so each
// one starts with nothing loaded and a newly shown control. The playback tests open a generated
// WAV, wait for the strip to react through the event loop, then act on the engine or send mouse
// events to the slider. The engine's position is in seconds and the slider's value in
// milliseconds, so 2.0 in one is 2000 in the other.
class TestEngineStrip final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup()
    {
        // The control was built on a reference to the engine, so it goes first.
        m_control.reset();
        m_engine.reset();
    }
    void formatsTime_data();
    void formatsTime();
    void liesBelowTheVideo();
    void isEmptyAndDisabledWithoutAFile();
    void followsPlayback();
    void knobMovesAtItsPace_data();
    void knobMovesAtItsPace();
    void clickSeeksThereAndTheEndComesOnce();
    void dragSeeks();

private:
    QPoint grooveX(double fraction) const;
    PositionStrip *strip() const { return m_control->strip(); }
    QSlider *slider() const { return strip()->slider(); }

    // Declared before m_control: members are destroyed in reverse order, which again takes the
    // control down before its engine.
    std::unique_ptr<MpvEngine> m_engine;
    std::unique_ptr<VideoArea> m_control;
};

void TestEngineStrip::init()
{
    m_engine = nullEngine();
    m_control = std::make_unique<VideoArea>(*m_engine);
    m_control->resize(480, 360);
    m_control->show();
    // Geometry, visibility and mouse positions mean something only once the window is up; a
    // failure here keeps the test function from running.
    QVERIFY(QTest::qWaitForWindowExposed(m_control.get()));
}

void TestEngineStrip::formatsTime_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("minutes") << 83.4 << 296.0 << "1:23 / 4:56";
    // Fractions are cut, not rounded: 7.9 s reads 0:07.
    QTest::newRow("start") << 0.0 << 7.9 << "0:00 / 0:07";
    // Each side chooses its own form: 59 s stays 0:59 although 3723 s (3600 + 120 + 3) needs hours
    // and two-digit minutes.
    QTest::newRow("hours") << 59.0 << 3723.0 << "0:59 / 1:02:03";
    QTest::newRow("both in hours") << 36005.0 << 36065.0 << "10:00:05 / 10:01:05";
    // A length of 0 counts as unknown and drops the slash and everything after it.
    QTest::newRow("unknown length") << 65.0 << 0.0 << "1:05";
    QTest::newRow("before the start") << -0.5 << 10.0 << "0:00 / 0:10";
}

void TestEngineStrip::formatsTime()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(QString, text);
    QCOMPARE(PositionStrip::formatTime(position, duration), text);
}

// The video ends 695 twips above the control's bottom; the strip takes the 300 below it.
void TestEngineStrip::liesBelowTheVideo()
{
    VideoArea *control = m_control.get();
    const double bottomTwips = twips::fromPixelsY(control->height(), *control);
    const QRect video = control->surface()->geometry();
    QCOMPARE(video.top(), 0);
    QCOMPARE(video.width(), control->width());
    QCOMPARE(video.height(), twips::toPixelsY(bottomTwips - 695, *control));
    // QRect::bottom() is the last row inside the rectangle, so the strip must start on the very
    // next one, with no gap or overlap.
    QCOMPARE(strip()->geometry().top(), video.bottom() + 1);
    QCOMPARE(strip()->height(), twips::toPixelsY(300, *control));
    QVERIFY(strip()->isVisible());
}

void TestEngineStrip::isEmptyAndDisabledWithoutAFile()
{
    QVERIFY(!slider()->isEnabled());
    QCOMPARE(strip()->timeText(), QString());
    m_engine->openFile(wav(QStringLiteral("some.wav"), 2.0));
    QTRY_VERIFY_WITH_TIMEOUT(slider()->isEnabled(), kTimeoutMs);
    m_engine->unload();
    // Checked without waiting: the strip has to be cleared by the time unload() returns.
    QVERIFY(!slider()->isEnabled());
    QCOMPARE(strip()->timeText(), QString());
    QCOMPARE(slider()->value(), 0);
}

void TestEngineStrip::followsPlayback()
{
    QSignalSpy times(m_engine.get(), &MediaEngine::timeChanged);
    m_engine->openFile(wav(QStringLiteral("three.wav"), 3.0));
    QTRY_COMPARE_WITH_TIMEOUT(strip()->timeText(), QStringLiteral("0:00 / 0:03"), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->timeText(), QStringLiteral("0:01 / 0:03"), kTimeoutMs);
    const int earlier = slider()->value();
    QTRY_VERIFY_WITH_TIMEOUT(slider()->value() > earlier + 300, kTimeoutMs);
    QCOMPARE(slider()->maximum(), 3000);
    // Counts from here, so that the signals sent while opening are left out.
    const qsizetype updates = times.count();
    QTest::qWait(1000);
    // A few updates a second, not one per decoded block.
    QVERIFY2(times.count() - updates <= 8, qPrintable(QString::number(times.count() - updates)));
}

// mpv reports whole seconds only; in between, the knob of a playing file
// moves on every quarter second, or once per pixel of the slider where that
// is rarer (a long file): never by much more than a step at once, never
// much more often (no repaints that move nothing), and the time text still
// counts every second. Paused, it stands.
void TestEngineStrip::knobMovesAtItsPace_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("short file: four times a second") << 5.0;
    QTest::newRow("long file: once per pixel") << 300.0;
}

void TestEngineStrip::knobMovesAtItsPace()
{
    QFETCH(double, seconds);
    m_engine->openFile(wav(QStringLiteral("pace.wav"), seconds));
    QTRY_VERIFY_WITH_TIMEOUT(slider()->isEnabled() && slider()->value() > 0, kTimeoutMs);
    QCOMPARE(slider()->maximum(), qRound(seconds * 1000));
    // Keeps the short row on the fixed pace: 5000 ms over more than 200 pixels is under 25 ms a
    // pixel, so kMoveMs is the larger value below.
    QVERIFY(slider()->width() > 200);
    // The rarer of the two paces. With a slider 400 pixels wide, 300 s gives 300000 / 400 = 750 ms
    // per move.
    const double paceMs = std::max<double>(PositionStrip::kMoveMs, seconds * 1000 / slider()->width());

    QElapsedTimer clock;
    clock.start();
    // Entry 0 is the starting state, not a move, so the number of moves is values.size() - 1.
    QList<qint64> times{0};
    QList<int> values{slider()->value()};
    QSet<QString> texts{strip()->timeText()};
    connect(slider(), &QSlider::valueChanged, this, [&](int value) {
        times.append(clock.elapsed());
        values.append(value);
        texts.insert(strip()->timeText());
    });
    constexpr int windowMs = 3000;
    QTest::qWait(windowMs);
    // The lambda writes to locals by reference, and the pause below must not add to the lists.
    disconnect(slider(), &QSlider::valueChanged, this, nullptr);

    QString seen;
    for (qsizetype i = 0; i < values.size(); ++i)
        seen += QStringLiteral(" %1ms:%2").arg(times[i]).arg(values[i]);
    // The strip's timer, and each whole second's report.
    QVERIFY2(values.size() - 1 <= windowMs / paceMs + windowMs / 1000 + 2, qPrintable(seen));
    // At a pace of 250 ms the window holds 12 moves: from 10 up to 12 + 3 + 2 = 17 are accepted.
    QVERIFY2(values.size() - 1 >= windowMs / paceMs - 2, qPrintable(seen));
    for (qsizetype i = 1; i < values.size(); ++i) {
        // Strictly rising, so a signal that moves nothing or steps back fails; at 250 ms one step
        // may be up to 600.
        QVERIFY2(values[i] > values[i - 1] && values[i] - values[i - 1] <= 2 * paceMs + 100, qPrintable(seen));
        QVERIFY2(times[i] - times[i - 1] <= 1.5 * paceMs + 150, qPrintable(seen));
    }
    // Three seconds cross at least two whole seconds, which makes three different texts.
    QVERIFY2(texts.size() >= 3, qPrintable(QStringList(texts.begin(), texts.end()).join(QLatin1Char('|'))));

    // Paused (once mpv has said where it stopped), it stands.
    m_engine->pause();
    QTest::qWait(400);
    const int paused = slider()->value();
    // Longer than one pace, so a timer still moving the knob would be caught.
    QTest::qWait(qRound(paceMs) + 600);
    QCOMPARE(slider()->value(), paused);
}

// Gives a point in the slider's own coordinates, as the QTest mouse functions expect: the given
// fraction (0 to 1) along the groove the style draws, at half the slider's height.
QPoint TestEngineStrip::grooveX(double fraction) const
{
    QStyleOptionSlider option;
    option.initFrom(slider());
    option.orientation = Qt::Horizontal;
    const QRect groove = slider()->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderGroove, slider());
    return {groove.left() + int(groove.width() * fraction), slider()->height() / 2};
}

void TestEngineStrip::clickSeeksThereAndTheEndComesOnce()
{
    QSignalSpy ends(m_engine.get(), &MediaEngine::endOfStream);
    m_engine->openFile(wav(QStringLiteral("four.wav"), 4.0));
    QTRY_VERIFY_WITH_TIMEOUT(slider()->isEnabled(), kTimeoutMs);
    m_engine->pause();

    QTest::mouseClick(slider(), Qt::LeftButton, {}, grooveX(0.5));
    // Read straight after the click: the engine gives the new place at once, half of 4 s, before
    // mpv has had time to report.
    QVERIFY2(qAbs(m_engine->position() - 2.0) < 0.3, qPrintable(QString::number(m_engine->position())));
    QTest::qWait(300);
    QVERIFY(qAbs(m_engine->position() - 2.0) < 0.3); // mpv went there too
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(slider()->value() - 2000) < 300, kTimeoutMs);

    QCOMPARE(m_engine->play(), MediaEngine::PlayResult::Ok);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    // Leaves time for a second end signal to show up.
    QTest::qWait(700);
    QCOMPARE(ends.count(), 1);
}

void TestEngineStrip::dragSeeks()
{
    m_engine->openFile(wav(QStringLiteral("drag.wav"), 4.0));
    QTRY_VERIFY_WITH_TIMEOUT(slider()->isEnabled(), kTimeoutMs);
    m_engine->pause();
    QTest::mousePress(slider(), Qt::LeftButton, {}, grooveX(0.1));
    QTest::mouseMove(slider(), grooveX(0.4));
    QTest::mouseMove(slider(), grooveX(0.75));
    QTest::mouseRelease(slider(), Qt::LeftButton, {}, grooveX(0.75));
    QTest::qWait(300);
    // Three quarters of 4 s. The tolerance rules out the press (0.4 s) and the first move (1.6 s),
    // so the release point has to win.
    QVERIFY2(qAbs(m_engine->position() - 3.0) < 0.3, qPrintable(QString::number(m_engine->position())));
}

QTEST_MAIN(TestEngineStrip)
#include "tst_engine_strip.moc"

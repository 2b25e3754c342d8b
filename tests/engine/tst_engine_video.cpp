// Video drawn in the control: upright, at the chosen display size, black when
// nothing plays. Built twice: with mpv's software renderer on the offscreen
// platform, and with OpenGL under Xvfb (EXPECT_OPENGL), where the picture is
// taken from the X server, as a user would see it.
#include "enginetestbase.h"

#include "common/twips.h"
#include "video/glvideosurface.h"
#include "video/videoarea.h"
#include "video/swvideosurface.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>

namespace {

bool isBlack(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 90; }
// The engine's on-screen text is white (with a dark border), which the
// red-over-blue picture never is.
bool isWhite(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

// The smallest rectangle holding every pixel that is so.
QRect pixelsThat(bool (*is)(QRgb), const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (is(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QRect picture(const QImage &image)
{
    return pixelsThat([](QRgb p) { return !isBlack(p); }, image);
}

QRect whiteText(const QImage &image)
{
    return pixelsThat(isWhite, image);
}

} // namespace

class TestEngineVideo final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        m_control.reset();
        m_engine.reset();
    }
    void isBlackBeforeAnythingPlays();
    void makesItsSurfaceWhenVideoFirstPlays();
    void showsRedOverBlueUpright();
    void hardwareDecodingFallsBackToSoftware();
    void drawsAtTheDisplaySize_data();
    void drawsAtTheDisplaySize();
    void playsWhatWasOpenedBeforeItWasShown();
    void showsTextOverThePictureForItsTime();
    void goesBlackWithoutVideo_data();
    void goesBlackWithoutVideo();

private:
    QImage videoArea() const;

    std::unique_ptr<MpvEngine> m_engine;
    std::unique_ptr<VideoArea> m_control;
    QString m_video;
};

void TestEngineVideo::initTestCase()
{
    m_video = path(QStringLiteral("redblue.y4m"));
    QVERIFY(testmedia::writeY4m(m_video, 80, 60, 150, 10, Qt::red, Qt::blue));
    MpvEngine::Options options;
    options.audioOutput = "null";
    m_engine = std::make_unique<MpvEngine>(options);
    m_control = std::make_unique<VideoArea>(*m_engine);
    VideoArea *control = m_control.get();
    // At 96 dpi the strip and the part below it take 46 pixels: the video gets 400 x 300.
    const int below = twips::toPixelsY(VideoArea::kVideoBottomMarginTwips, *control);
    control->resize(400, 300 + below);
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control));
    QCOMPARE(control->videoRect().size(), QSize(400, 300));
}

QImage TestEngineVideo::videoArea() const
{
    VideoArea *control = m_control.get();
    QImage shot;
#ifdef EXPECT_OPENGL
    shot = control->screen()->grabWindow(control->winId()).toImage();
#else
    shot = control->grab().toImage();
#endif
    return shot.copy(control->videoRect()).convertToFormat(QImage::Format_RGB32);
}

void TestEngineVideo::isBlackBeforeAnythingPlays()
{
    QTRY_VERIFY_WITH_TIMEOUT(picture(videoArea()).isEmpty(), kTimeoutMs);
}

// Audio makes no render context and loads no GL driver (tens of megabytes);
// the first video makes the surface that works here and plays.
void TestEngineVideo::makesItsSurfaceWhenVideoFirstPlays()
{
    const auto glDriverLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        const QByteArray text = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        return text.contains("_dri.so") || text.contains("libgallium");
    };
    m_engine->openFile(wav(QStringLiteral("sound.wav"), 2.0));
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->position() > 0.2, kTimeoutMs);
    QVERIFY(!m_engine->videoOutput()->hasContext());
    QVERIFY(!glDriverLoaded());

    m_engine->openFile(m_video);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->videoOutput()->hasContext(), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->position() > 0.2, kTimeoutMs);
    QWidget *surface = m_control->surface();
#ifdef EXPECT_OPENGL
    auto *gl = qobject_cast<GlVideoSurface *>(surface);
    QVERIFY(gl);
    QVERIFY(gl->hasRenderer());
    QVERIFY(glDriverLoaded());
#else
    auto *sw = qobject_cast<SwVideoSurface *>(surface);
    QVERIFY(sw);
    QVERIFY(sw->hasRenderer());
#endif
}

void TestEngineVideo::showsRedOverBlueUpright()
{
    m_engine->setDisplaySize(MediaEngine::DisplaySize::Fit);
    m_engine->openFile(m_video);
    QTRY_COMPARE_WITH_TIMEOUT(picture(videoArea()).size(), QSize(400, 300), kTimeoutMs);
    const QImage image = videoArea();
    for (const int x : {20, 200, 380}) {
        QVERIFY2(isRed(image.pixel(x, 75)), qPrintable(QString::number(image.pixel(x, 75), 16)));
        QVERIFY2(isBlue(image.pixel(x, 225)), qPrintable(QString::number(image.pixel(x, 225), 16)));
    }
}

// With hardware decoding wanted, an H.264 video plays the same where the
// machine has no hardware decoder (as here, and always on the software
// surface): mpv decodes it in software and says so.
void TestEngineVideo::hardwareDecodingFallsBackToSoftware()
{
    const QString h264 = path(QStringLiteral("redblue.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-i"),
                  m_video, QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), h264});
    QVERIFY2(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0, "ffmpeg made no H.264 file");
    m_engine->setHardwareDecoding(true);
    m_engine->setDisplaySize(MediaEngine::DisplaySize::Fit);
    m_engine->openFile(h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->videoOutput()->hardwareDecoder(), QStringLiteral("no"), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(picture(videoArea()).size(), QSize(400, 300), kTimeoutMs);
    const QImage image = videoArea();
    QVERIFY2(isRed(image.pixel(200, 75)), qPrintable(QString::number(image.pixel(200, 75), 16)));
    QVERIFY2(isBlue(image.pixel(200, 225)), qPrintable(QString::number(image.pixel(200, 225), 16)));
    QCOMPARE(m_engine->playbackState(), MediaEngine::PlaybackState::Playing);
    m_engine->setHardwareDecoding(false);
}

void TestEngineVideo::drawsAtTheDisplaySize_data()
{
    QTest::addColumn<MediaEngine::DisplaySize>("size");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("100%") << MediaEngine::DisplaySize::Normal << QSize(80, 60);
    QTest::newRow("50%") << MediaEngine::DisplaySize::Half << QSize(40, 30);
    QTest::newRow("200%") << MediaEngine::DisplaySize::Double << QSize(160, 120);
    QTest::newRow("fit to size") << MediaEngine::DisplaySize::Fit << QSize(400, 300);
}

// Drawn centred, at the size chosen, still red over blue.
void TestEngineVideo::drawsAtTheDisplaySize()
{
    QFETCH(MediaEngine::DisplaySize, size);
    QFETCH(QSize, drawn);
    if (m_engine->fileName().isEmpty())
        m_engine->openFile(m_video);
    m_engine->setDisplaySize(size);
    const auto close = [&drawn](const QRect &box) {
        return qAbs(box.width() - drawn.width()) <= 2 && qAbs(box.height() - drawn.height()) <= 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(close(picture(videoArea())), kTimeoutMs);
    const QImage image = videoArea();
    const QRect box = picture(image);
    QVERIFY2(qAbs(box.center().x() - 200) <= 2 && qAbs(box.center().y() - 150) <= 2,
             "the picture is not centred");
    QVERIFY(isRed(image.pixel(box.center().x(), box.top() + box.height() / 4)));
    QVERIFY(isBlue(image.pixel(box.center().x(), box.bottom() - box.height() / 4)));
}

// mpv's video output needs the render context, which the OpenGL surface makes
// when it is first shown: a file opened before that waits for it.
void TestEngineVideo::playsWhatWasOpenedBeforeItWasShown()
{
    MpvEngine::Options options;
    options.audioOutput = "null";
    MpvEngine engine(options);
    VideoArea videoArea(engine);
    VideoArea *control = &videoArea;
    engine.openFile(m_video);
    QCOMPARE(engine.fileName(), m_video);
    QTest::qWait(300);
    control->resize(m_control->size());
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control));
#ifdef EXPECT_OPENGL
    const auto shot = [control] { return control->screen()->grabWindow(control->winId()).toImage(); };
#else
    const auto shot = [control] { return control->grab().toImage(); };
#endif
    QTRY_VERIFY_WITH_TIMEOUT(isRed(shot().pixel(200, 75)) && isBlue(shot().pixel(200, 225)), kTimeoutMs);
}

// The text is drawn into the video, in its top left corner, as written
// (no property of the player expanded into it), and goes when its time is
// up; a newer text takes its place.
void TestEngineVideo::showsTextOverThePictureForItsTime()
{
    m_engine->setDisplaySize(MediaEngine::DisplaySize::Fit);
    m_engine->openFile(m_video);
    QTRY_COMPARE_WITH_TIMEOUT(picture(videoArea()).size(), QSize(400, 300), kTimeoutMs);
    QVERIFY(whiteText(videoArea()).isEmpty());

    // Expanded, "${path}" would be the file's whole path, wider than the picture.
    m_engine->showText(QStringLiteral("${path}"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!whiteText(videoArea()).isEmpty(), kTimeoutMs);
    const QRect literal = whiteText(videoArea());
    QVERIFY2(literal.right() < 200 && literal.bottom() < 100,
             qPrintable(QStringLiteral("the text covers %1,%2 %3x%4")
                            .arg(literal.x())
                            .arg(literal.y())
                            .arg(literal.width())
                            .arg(literal.height())));

    m_engine->showText(QStringLiteral("Volume 45 % \u2014 Volume 45 %"), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(whiteText(videoArea()).width() > literal.width() * 2, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(whiteText(videoArea()).isEmpty(), kTimeoutMs);
    QVERIFY(isRed(videoArea().pixel(200, 75)));
}

void TestEngineVideo::goesBlackWithoutVideo_data()
{
    QTest::addColumn<bool>("openAudio"); // else unload
    QTest::newRow("unload") << false;
    QTest::newRow("an audio file follows") << true;
}

// The last picture of a video does not stay behind.
void TestEngineVideo::goesBlackWithoutVideo()
{
    QFETCH(bool, openAudio);
    m_engine->openFile(m_video);
    QTRY_VERIFY_WITH_TIMEOUT(!picture(videoArea()).isEmpty(), kTimeoutMs);
    if (openAudio)
        m_engine->openFile(wav(QStringLiteral("sound.wav"), 2.0));
    else
        m_engine->unload();
    QTRY_VERIFY_WITH_TIMEOUT(picture(videoArea()).isEmpty(), kTimeoutMs);
}

QTEST_MAIN(TestEngineVideo)
#include "tst_engine_video.moc"

// Full screen of the video alone, on a window with a window manager's frame,
// and the way back to the window exactly as it was.
#include "enginetestbase.h"

#include "engine/glvideowindow.h"
#include "engine/positionstrip.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// A window without a layout manager that places its controls whenever its
// size changes and stacks its button over the video, as the player's window does.
class PlacingWindow final : public QWidget
{
public:
    explicit PlacingWindow(QWidget *control)
        : m_control(control), m_button(new QPushButton(QStringLiteral("Play"), this)),
          m_hiddenLabel(new QLabel(QStringLiteral("hidden"), this))
    {
        control->setParent(this);
        control->stackUnder(m_button);
        m_hiddenLabel->hide();
    }
    QPushButton *button() const { return m_button; }
    QLabel *hiddenLabel() const { return m_hiddenLabel; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_control->setGeometry(0, 20, width() * 7 / 9, height() - 40);
        m_button->setGeometry(width() * 7 / 9 + 5, 20, 80, 30);
    }

private:
    QWidget *m_control;
    QPushButton *m_button;
    QLabel *m_hiddenLabel;
};

enum class Way { Escape, DoubleClick, Call };

} // namespace

class TestEngineFullScreen final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coversTheScreenAndComesBack_data();
    void coversTheScreenAndComesBack();

private:
    // What the X server shows at the two points, taken at one moment.
    static bool redOverBlue(QPoint upper, QPoint lower)
    {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return isRed(shot.pixel(upper)) && isBlue(shot.pixel(lower));
    }

    static QWindow *videoWindow()
    {
        const QWindowList windows = QGuiApplication::allWindows();
        const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                        [](QWindow *w) { return qobject_cast<GlVideoWindow *>(w); });
        return found == windows.cend() ? nullptr : *found;
    }

    QString m_video;
};

void TestEngineFullScreen::initTestCase()
{
    m_video = path(QStringLiteral("redblue.y4m"));
    QVERIFY(testmedia::writeY4m(m_video, 80, 60, 300, 10, Qt::red, Qt::blue));
}

void TestEngineFullScreen::coversTheScreenAndComesBack_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("Esc") << Way::Escape << false;
    QTest::newRow("double-click") << Way::DoubleClick << false;
    QTest::newRow("engine call") << Way::Call << false;
    QTest::newRow("Esc, maximized") << Way::Escape << true;
}

void TestEngineFullScreen::coversTheScreenAndComesBack()
{
    QFETCH(Way, way);
    QFETCH(bool, maximized);
    MpvEngine::Options options;
    options.audioOutput = "null";
    MpvEngine engine(options);
    MediaControl *control = engine.control();
    PlacingWindow window(control);
    window.setGeometry(100, 100, 640, 480);
    if (maximized)
        window.showMaximized();
    else
        window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frameGeometry() != window.geometry()); // the window manager framed it
    QTRY_COMPARE(window.isMaximized(), maximized);
    QTest::qWait(200); // let the window manager settle
    const QRect geometry = window.geometry();
    const Qt::WindowStates state = window.windowState();
    const QRect controlGeometry = control->geometry();
    const QObjectList stacking = window.children();
    window.button()->setFocus();

    engine.openFile(m_video);
    engine.setFullScreen(true);
    engine.setDisplaySize(MediaEngine::DisplaySize::FullScreen); // a second request changes nothing
    const QRect screen = window.screen()->geometry();
    QTRY_VERIFY(window.isFullScreen());
    QTRY_COMPARE(window.geometry(), screen);
    QTRY_COMPARE(control->geometry(), window.rect());
    QCOMPARE(control->surface()->geometry(), control->rect());
    QVERIFY(!window.button()->isVisible());
    QVERIFY(!control->strip()->isVisible());
    // The 4:3 video is fitted to the 5:4 screen, red over blue.
    const QPoint upper(screen.width() / 2, screen.height() / 4), lower(screen.width() / 2, screen.height() * 3 / 4);
    QTRY_VERIFY_WITH_TIMEOUT(redOverBlue(upper, lower), kTimeoutMs);

    switch (way) {
    case Way::Escape:
        QTest::keyClick(&window, Qt::Key_Escape);
        break;
    case Way::DoubleClick: {
        // On the native window the video is drawn in, as a user's double-click comes.
        QWindow *video = videoWindow();
        QVERIFY(video);
        QTest::mouseDClick(video, Qt::LeftButton, {}, QRect(QPoint(), video->size()).center());
        break;
    }
    case Way::Call:
        engine.setFullScreen(false);
        break;
    }
    QTRY_VERIFY(!window.isFullScreen());
    // The window manager takes back full screen and gives back maximised in
    // steps of its own; the window is back once both have arrived.
    QTRY_COMPARE(window.windowState(), state);
    QTRY_COMPARE(window.geometry(), geometry);
    QCOMPARE(window.windowState(), state);
    QTRY_COMPARE(control->geometry(), controlGeometry);
    QCOMPARE(window.children(), stacking);
    QVERIFY(window.button()->isVisible());
    QVERIFY(window.hiddenLabel()->isHidden());
    QVERIFY(control->strip()->isVisible());
    QCOMPARE(window.focusWidget(), window.button());
    engine.setFullScreen(false); // leaving twice changes nothing
    QCOMPARE(window.geometry(), geometry);

    // The video goes on in the window: its GL context survived.
    const QRect video = control->videoRect().translated(control->mapToGlobal(QPoint(0, 0)));
    const QPoint videoUpper(video.center().x(), video.top() + video.height() / 4);
    const QPoint videoLower(video.center().x(), video.bottom() - video.height() / 4);
    QTRY_VERIFY_WITH_TIMEOUT(redOverBlue(videoUpper, videoLower), kTimeoutMs);

    if (maximized) { // and the size it had before it was maximised is still known
        window.showNormal();
        QTRY_COMPARE(window.size(), QSize(640, 480));
    }
}

QTEST_MAIN(TestEngineFullScreen)
#include "tst_engine_fullscreen.moc"

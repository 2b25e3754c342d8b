// Full screen of the video alone, in the player's own window with a window
// manager's frame, and the way back to the window exactly as it was.
#include "enginetestbase.h"

#include "app/playerwindow.h"
#include "support/userfolders.h"
#include "widgets/picturebutton.h"
#include "video/glvideowindow.h"
#include "video/videoarea.h"
#include "window/presentationstate.h"
#include "video/positionstrip.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

enum class Way { Escape, DoubleClick, Call };

// The window's widgets that are shown, by name.
QStringList shownChildren(const QWidget &window)
{
    QStringList shown;
    for (const QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() && !w->isHidden())
            shown.append(w->objectName());
    }
    return shown;
}

} // namespace

class TestEngineFullScreen final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coversTheScreenAndComesBack_data();
    void coversTheScreenAndComesBack();
    void aVideoStartingWhileMinimizedPlays();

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
    UserFolders folders;
    MpvEngine::Options options;
    options.audioOutput = "null";
    MpvEngine engine(options);
    PlayerWindow window(engine);
    QVERIFY(window.start({}));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frameGeometry() != window.geometry()); // the window manager framed it
    QTest::qWait(300); // let the window manager settle
    const QSize normalSize = window.size();
    if (maximized)
        window.showMaximized();
    QTRY_COMPARE(window.isMaximized(), maximized);
    // The frame lies on the screen once the window manager has given the
    // window its borders, which may come after its last move and resize.
    QTRY_VERIFY(window.screen()->geometry().contains(window.windowHandle()->frameGeometry()));
    QTest::qWait(300);
    VideoArea *control = window.controls().videoArea;
    QWidget *button = window.controls().playButton;
    const QRect geometry = window.geometry();
    const Qt::WindowStates state = window.windowState();
    const QRect controlGeometry = control->geometry();
    const QObjectList stacking = window.children();
    const QStringList shown = shownChildren(window);
    button->setFocus();

    engine.openFile(m_video);
    window.menus().fullScreenAction->trigger();
    engine.setDisplaySize(MediaEngine::DisplaySize::FullScreen); // a second request changes nothing
    const QRect screen = window.screen()->geometry();
    QTRY_VERIFY(window.isFullScreen());
    QTRY_COMPARE(window.geometry(), screen);
    QTRY_COMPARE(control->geometry(), window.rect());
    QCOMPARE(control->surface()->geometry(), control->rect());
    QCOMPARE(shownChildren(window), QStringList{QStringLiteral("videoArea")});
    QVERIFY(!control->strip()->isVisible());
    if (way == Way::Call) { // an offer shows the strip below the video while it lasts; a flash goes into the picture
        control->strip()->flashTimeText(QStringLiteral("Speed 1.10×"));
        QVERIFY(!control->strip()->isVisible());
        control->strip()->showOffer(QStringLiteral("Continue from 0:20 \u2014 Ctrl+R"));
        QVERIFY(control->strip()->isVisible());
        QCOMPARE(control->surface()->geometry().bottom() + 1, control->strip()->geometry().top());
        QCOMPARE(control->strip()->geometry().bottom(), control->rect().bottom());
        control->strip()->hideOffer();
        QVERIFY(!control->strip()->isVisible());
        QCOMPARE(control->surface()->geometry(), control->rect());
    }
    // The 4:3 video is fitted to the 5:4 screen, red over blue.
    const QPoint upper(screen.width() / 2, screen.height() / 4), lower(screen.width() / 2, screen.height() * 3 / 4);
    QTRY_VERIFY_WITH_TIMEOUT(redOverBlue(upper, lower), kTimeoutMs);

    switch (way) {
    case Way::Escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Way::DoubleClick: {
        // On the native window the video is drawn in, as a user's double-click comes.
        QWindow *video = videoWindow();
        QVERIFY(video);
        QTest::mouseDClick(video, Qt::LeftButton, {}, QRect(QPoint(), video->size()).center());
        break;
    }
    case Way::Call:
        window.presentation().setFullScreen(false);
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
    QCOMPARE(shownChildren(window), shown);
    QVERIFY(control->strip()->isVisible());
    QVERIFY(!window.presentation().isFullScreen());
    QCOMPARE(window.focusWidget(), button);
    window.presentation().setFullScreen(false); // leaving twice changes nothing
    QCOMPARE(window.geometry(), geometry);

    // The video goes on in the window: its GL context survived.
    const QRect video = control->videoRect().translated(control->mapToGlobal(QPoint(0, 0)));
    const QPoint videoUpper(video.center().x(), video.top() + video.height() / 4);
    const QPoint videoLower(video.center().x(), video.bottom() - video.height() / 4);
    QTRY_VERIFY_WITH_TIMEOUT(redOverBlue(videoUpper, videoLower), kTimeoutMs);

    if (maximized) { // and the size it had before it was maximised is still known
        window.showNormal();
        QTRY_COMPARE(window.size(), normalSize);
    }
}

// The list moving on to a video while the window is minimised: the video's
// render context is made without waiting for the window to be shown again.
void TestEngineFullScreen::aVideoStartingWhileMinimizedPlays()
{
    UserFolders folders;
    MpvEngine::Options options;
    options.audioOutput = "null";
    MpvEngine engine(options);
    PlayerWindow window(engine);
    QVERIFY(window.start({}));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    QTRY_VERIFY(!window.windowHandle()->isExposed());

    engine.openFile(m_video);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 1.0, kTimeoutMs);
    window.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VideoArea *control = window.controls().videoArea;
    const QRect video = control->videoRect();
    const QPoint upper = control->mapToGlobal(QPoint(video.center().x(), video.height() / 4));
    const QPoint lower = control->mapToGlobal(QPoint(video.center().x(), video.height() * 3 / 4));
    QTRY_VERIFY_WITH_TIMEOUT(redOverBlue(upper, lower), kTimeoutMs);
}

QTEST_MAIN(TestEngineFullScreen)
#include "tst_engine_fullscreen.moc"

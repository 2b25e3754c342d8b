// The real window with the libmpv engine on a Wayland compositor (a private
// headless Weston), checked in what the compositor shows: the video in the
// normal view, in full screen, in the compact view and at each zoom, the
// label menus, "Always on top", which Wayland has no protocol for, and the
// saved size, which Qt's own frame is part of.
#include "app/playerwindow.h"
#include "common/twips.h"
#include "compositorshot.h"
#include "engine/mpvengine.h"
#include "mediafiles.h"
#include "modalcloser.h"
#include "programnames.h"
#include "userfolders.h"
#include "video/videoarea.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "window/windowgeometry.h"

#include <QMenu>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

constexpr int kTimeoutMs = 10000;
const QSize kClip(80, 60);

// The clip's picture fitted into an area, as mpv letterboxes it.
QSize fitted(const QSize &area)
{
    return kClip.scaled(area, Qt::KeepAspectRatio);
}

// Scaled up, the picture's edges blend into the black bars by a few pixels.
bool near(int a, int b)
{
    return qAbs(a - b) <= 2 + b / 100;
}

bool near(const QSize &a, const QSize &b)
{
    return near(a.width(), b.width()) && near(a.height(), b.height());
}

// The bounding box of the pixels that differ between two pictures.
QRect changed(const QImage &before, const QImage &after)
{
    QRect box;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class tst_WaylandWindow final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheVideoUpright();
    void fullScreenCoversTheScreenAndLeavesWithEsc();
    void compactViewTakesTheVideoAreasOuterSize();
    void maximisedWindowInAndOutOfTheCompactView();
    void zoomDrawsAtTheChosenSize_data();
    void zoomDrawsAtTheChosenSize();
    void menusPopUpInFull_data();
    void menusPopUpInFull();
    void alwaysOnTopIsReportedOnceAndStaysChecked();
    void sizeIsRestoredWithoutDriftAcrossRestarts();

private:
    // The video's picture as the compositor shows it; empty when it does not
    // show upright within the timeout, with the reason in the log.
    QRect shownPicture(const QSize &expected);
    VideoArea *video() const { return m_window->controls().videoArea; }
    QRect videoRect() const { return video()->videoRect(); }

    QString m_clip;
    QTemporaryDir m_media;
    std::unique_ptr<UserFolders> m_folders;
    std::unique_ptr<MpvEngine> m_engine;
    std::unique_ptr<PlayerWindow> m_window;
};

void tst_WaylandWindow::initTestCase()
{
    nameApplication();
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")));
    m_clip = m_media.filePath(QStringLiteral("redblue.y4m"));
    // A minute: it plays through every test.
    QVERIFY(testmedia::writeY4m(m_clip, kClip.width(), kClip.height(), 600, 10, Qt::red, Qt::blue));
}

void tst_WaylandWindow::init()
{
    m_folders = std::make_unique<UserFolders>();
    MpvEngine::Options options;
    options.audioOutput = "null";
    m_engine = std::make_unique<MpvEngine>(options);
    m_window = std::make_unique<PlayerWindow>(*m_engine);
    QVERIFY(m_window->start({m_clip}));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_WaylandWindow::cleanup()
{
    // The window holds the engine's video area, whose render context goes before the core.
    m_window.reset();
    m_engine.reset();
    m_folders.reset();
}

QRect tst_WaylandWindow::shownPicture(const QSize &expected)
{
    QRect picture;
    QString why;
    const bool shown = QTest::qWaitFor([&] {
        picture = compositorshot::redOverBlue(compositorshot::grab(), &why);
        if (!picture.isEmpty() && !near(picture.size(), expected))
            why = QStringLiteral("the picture is %1x%2").arg(picture.width()).arg(picture.height());
        return !picture.isEmpty() && near(picture.size(), expected);
    }, kTimeoutMs);
    if (!shown) {
        qWarning("expected a %dx%d picture: %s", expected.width(), expected.height(), qPrintable(why));
        return {};
    }
    return picture;
}

void tst_WaylandWindow::showsTheVideoUpright()
{
    QVERIFY(!shownPicture(fitted(videoRect().size())).isEmpty());
}

void tst_WaylandWindow::fullScreenCoversTheScreenAndLeavesWithEsc()
{
    const QSize normal = m_window->size();
    QVERIFY(!shownPicture(fitted(videoRect().size())).isEmpty());
    m_window->menus().fullScreenAction->trigger();
    const QSize screen = m_window->screen()->geometry().size();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), screen, kTimeoutMs);
    const QRect picture = shownPicture(fitted(screen));
    QVERIFY(!picture.isEmpty());
    QCOMPARE(picture.center(), QRect(QPoint(), screen).center());

    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), normal, kTimeoutMs);
    QVERIFY(!m_window->isFullScreen());
    QVERIFY(!shownPicture(fitted(videoRect().size())).isEmpty());
}

void tst_WaylandWindow::compactViewTakesTheVideoAreasOuterSize()
{
    // Qt draws the frame on Wayland: the outer size holds its title bar and borders.
    QVERIFY(m_window->frameGeometry().height() > m_window->height());
    const QSize fullOuter = m_window->frameGeometry().size();
    const QSize videoArea = video()->size();

    m_window->menus().compactAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->frameGeometry().size(), videoArea, kTimeoutMs);
    QVERIFY(!shownPicture(fitted(videoRect().size())).isEmpty());

    m_window->menus().compactAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->frameGeometry().size(), fullOuter, kTimeoutMs);
    QVERIFY(!shownPicture(fitted(videoRect().size())).isEmpty());
}

// The compositor answers the state changes later: the compact size is not
// undone by its answer to un-maximising, and the normal size is kept.
void tst_WaylandWindow::maximisedWindowInAndOutOfTheCompactView()
{
    const QSize normalOuter = m_window->frameGeometry().size();
    m_window->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isMaximized() && m_window->frameGeometry().size() != normalOuter, kTimeoutMs);
    const QSize maximisedOuter = m_window->frameGeometry().size();
    // The video area laid out for the maximised window: 800 twips less high.
    const double maximisedHeight = twips::fromPixelsY(maximisedOuter.height(), *m_window);
    QTRY_COMPARE_WITH_TIMEOUT(video()->height(), twips::toPixelsY(maximisedHeight - 800, *m_window), kTimeoutMs);
    const QSize videoArea = video()->size();

    m_window->menus().compactAction->trigger();
    QVERIFY(!m_window->isMaximized());
    QTRY_COMPARE_WITH_TIMEOUT(m_window->frameGeometry().size(), videoArea, kTimeoutMs);
    QTest::qWait(300); // nothing comes after to undo it
    QCOMPARE(m_window->frameGeometry().size(), videoArea);

    m_window->menus().compactAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isMaximized(), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->frameGeometry().size(), maximisedOuter, kTimeoutMs);
    m_window->showNormal();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->frameGeometry().size(), normalOuter, kTimeoutMs);
}

void tst_WaylandWindow::zoomDrawsAtTheChosenSize_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("drawn"); // empty: fitted to the video area
    QTest::newRow("50%") << QStringLiteral("halfSizeAction") << kClip / 2;
    QTest::newRow("100%") << QStringLiteral("normalSizeAction") << kClip;
    QTest::newRow("200%") << QStringLiteral("doubleSizeAction") << kClip * 2;
    QTest::newRow("fit to size") << QStringLiteral("fitToSizeAction") << QSize();
}

void tst_WaylandWindow::zoomDrawsAtTheChosenSize()
{
    QFETCH(QString, item);
    QFETCH(QSize, drawn);
    const PlayerMenus &m = m_window->menus();
    const std::pair<QString, QAction *> items[] = {{QStringLiteral("halfSizeAction"), m.halfSizeAction},
                                                   {QStringLiteral("normalSizeAction"), m.normalSizeAction},
                                                   {QStringLiteral("doubleSizeAction"), m.doubleSizeAction},
                                                   {QStringLiteral("fitToSizeAction"), m.fitToSizeAction}};
    for (const auto &[name, action] : items) {
        if (name == item)
            action->trigger();
    }
    if (drawn.isEmpty())
        drawn = fitted(videoRect().size());
    QVERIFY(!shownPicture(drawn).isEmpty());
}

void tst_WaylandWindow::menusPopUpInFull_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("compact"); // the List label shows in the compact view only
    QTest::newRow("File") << QStringLiteral("fileLabel") << false;
    QTest::newRow("View") << QStringLiteral("viewLabel") << false;
    QTest::newRow("List") << QStringLiteral("listLabel") << true;
}

// Each label's menu shows on the screen in full. Where it shows is the
// compositor's to say: Qt makes a pop-up of it, placed relative to the
// window, only after input from a seat, which a headless Weston has none of
// (it then shows the menu as a window of its own).
void tst_WaylandWindow::menusPopUpInFull()
{
    QFETCH(QString, label);
    QFETCH(bool, compact);
    if (compact)
        m_window->menus().compactAction->trigger();
    // A still picture: only the menu changes the screen.
    m_engine->pause();
    QVERIFY(!shownPicture(fitted(videoRect().size())).isEmpty());
    QTest::qWait(500);
    const QImage before = compositorshot::grab();

    auto *lbl = m_window->findChild<QWidget *>(label);
    QVERIFY(lbl && lbl->isVisible());
    QSize menuSize;
    QRect shownMenu;
    ModalCloser closer([&](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return false;
        menuSize = menu->size();
        // The menu drawn in full, or what showed of it when time ran out.
        (void)QTest::qWaitFor([&] {
            shownMenu = changed(before, compositorshot::grab());
            return shownMenu.size() == menuSize;
        }, kTimeoutMs);
        menu->close();
        return true;
    });
    QTest::mouseClick(lbl, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!closer.closed.isEmpty(), kTimeoutMs);
    QVERIFY(!menuSize.isEmpty());
    QCOMPARE(shownMenu.size(), menuSize);
}

void tst_WaylandWindow::alwaysOnTopIsReportedOnceAndStaysChecked()
{
    ModalCloser closer;
    QAction *onTop = m_window->menus().onTopAction;
    onTop->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(closer.closed.size(), 1, kTimeoutMs);
    QCOMPARE(closer.closed.first().className, QStringLiteral("QMessageBox"));
    QCOMPARE(closer.closed.first().text, QStringLiteral("Positioning Error"));
    QVERIFY(onTop->isChecked());
    // Off and on again: told once is enough.
    onTop->trigger();
    QVERIFY(!onTop->isChecked());
    onTop->trigger();
    QTest::qWait(300);
    QCOMPARE(closer.closed.size(), 1);
    QVERIFY(onTop->isChecked());
    QVERIFY(m_window->isVisible());
}

// Qt draws the frame here; the saved outer size holds it, and the next start
// gives the same outer size back, start after start.
void tst_WaylandWindow::sizeIsRestoredWithoutDriftAcrossRestarts()
{
    const auto savedSize = [] {
        SettingsStore store;
        return QSizeF(store.readNumber(settingskeys::size, settingskeys::width, 0),
                      store.readNumber(settingskeys::size, settingskeys::height, 0));
    };
    m_window->resize(600, 420);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(600, 420), kTimeoutMs);
    const QSizeF outer(windowgeometry::outerWidth(*m_window), windowgeometry::outerHeight(*m_window));
    QVERIFY(outer.height() > twips::fromPixelsY(420, *m_window)); // the frame is in it
    m_window->close();
    QCOMPARE(savedSize(), outer);
    for (int start = 0; start < 2; ++start) {
        m_window = std::make_unique<PlayerWindow>(*m_engine);
        QVERIFY(m_window->start({}));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(600, 420), kTimeoutMs);
        m_window->close();
        QCOMPARE(savedSize(), outer);
    }
}

QTEST_MAIN(tst_WaylandWindow)
#include "tst_wayland_window.moc"

// The views on a real X display without a window manager: no frame, nobody
// acting on full screen, and a window the program alone sizes.
#include "viewsfixture.h"

#include "userfolders.h"
#include "video/videoarea.h"
#include "window/presentationstate.h"
#include "video/positionstrip.h"

#include <QScreen>

#include <memory>

namespace {

QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

class tst_ViewsNoWm final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init();
    void cleanup() { m_folders.reset(); }

    void compactViewEndsWithTheStrip();
    void fullScreenCoversTheScreen();

private:
    std::unique_ptr<UserFolders> m_folders;
};

void tst_ViewsNoWm::init()
{
    m_folders = std::make_unique<UserFolders>();
    QVERIFY(storeSettings(musicPaths(3)));
}

// Without a frame to take its lowest part, the compact window ends with the
// position strip: no black band or blue line below it.
void tst_ViewsNoWm::compactViewEndsWithTheStrip()
{
    Player p;
    QVERIFY(p.started && QTest::qWaitForWindowExposed(&p.w));
    p.w.menus().compactAction->trigger();
    QCoreApplication::processEvents();
    const QRect strip = inWindow(p.c().videoArea->strip());
    QVERIFY(strip.isValid() && p.c().videoArea->strip()->isVisible());
    QCOMPARE(strip.bottom(), p.w.height() - 1);
    QCOMPARE(strip.left(), 0);
    QCOMPARE(strip.width(), p.w.width());
}

void tst_ViewsNoWm::fullScreenCoversTheScreen()
{
    Player p;
    QVERIFY(p.started && QTest::qWaitForWindowExposed(&p.w));
    const QRect before = p.w.geometry();
    p.w.presentation().setFullScreen(true);
    QTRY_COMPARE(p.w.geometry(), p.w.screen()->geometry());
    QTRY_COMPARE(inWindow(p.c().videoArea).size(), p.w.size());
    p.w.presentation().setFullScreen(false);
    QTRY_COMPARE(p.w.geometry(), before);
}

QTEST_MAIN(tst_ViewsNoWm)
#include "tst_views_nowm.moc"

/*
 * Checks the zoom items, the full screen item and the always-on-top item by triggering their
 * actions on a started Player. Its engine records the calls it receives, so the zoom and full
 * screen tests clear that list just before the action under test and then compare it whole: an
 * extra, lacking or misplaced call fails. The check marks are read from the menu's actions, and
 * the stored on-top choice from the settings. The last test needs no Player and calls AlwaysOnTop
 * on a bare widget.
 */
#include "viewsfixture.h"

#include "userfolders.h"
#include "views/alwaysontop.h"

#include <memory>

namespace sk = settingskeys;
using Size = MediaEngine::DisplaySize;

namespace {

// Gives null for a name outside these four, and the callers use the result at once, so the data
// rows must spell the object names exactly.
QAction *zoomItem(const PlayerMenus &m, const QString &name)
{
    for (QAction *a : {m.itmHalfSize, m.itmNormalSize, m.itmDoubleSize, m.itmFittoSize}) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// The names of the zoom items that carry the check mark.
QStringList checkedZoomItems(const PlayerMenus &m)
{
    // Returning every marked item lets a comparison with a one-name list prove that the mark is
    // exclusive, too.
    QStringList names;
    for (QAction *a : {m.itmHalfSize, m.itmNormalSize, m.itmDoubleSize, m.itmFittoSize}) {
        if (a->isChecked())
            names.append(a->objectName());
    }
    return names;
}

} // namespace

class tst_ZoomOnTop final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void zoomItemTakesTheMark_data();
    void zoomItemTakesTheMark();
    void fullScreenKeepsTheMarks();
    void alwaysOnTopTwiceLeavesWindowAsItWas();
    void setTopMostRefusesOtherModes();

private:
    std::unique_ptr<UserFolders> m_folders;
};

// Only the two 100% rows expect a new layout, even when 100% was already marked. The "again" rows
// also check that a second click does not take the mark away.
void tst_ZoomOnTop::zoomItemTakesTheMark_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("displaySize");
    QTest::addColumn<bool>("laysOut");
    QTest::newRow("50% after Fit to size") << "itmFittoSize" << "itmHalfSize" << int(Size::Half) << false;
    QTest::newRow("100%") << "itmFittoSize" << "itmNormalSize" << int(Size::Normal) << true;
    QTest::newRow("200% after 50%") << "itmHalfSize" << "itmDoubleSize" << int(Size::Double) << false;
    QTest::newRow("Fit to size after 200%") << "itmDoubleSize" << "itmFittoSize" << int(Size::Fit) << false;
    QTest::newRow("the marked item again") << "itmHalfSize" << "itmHalfSize" << int(Size::Half) << false;
    QTest::newRow("100% again") << "itmNormalSize" << "itmNormalSize" << int(Size::Normal) << true;
}

void tst_ZoomOnTop::zoomItemTakesTheMark()
{
    QFETCH(QString, before);
    QFETCH(QString, clicked);
    Player p;
    const PlayerMenus &m = p.w.menus();
    QCOMPARE(checkedZoomItems(m), QStringList{QStringLiteral("itmFittoSize")});
    // A new window starts with "Fit to size" marked, so only another starting item needs a click.
    if (before != QLatin1StringView("itmFittoSize"))
        zoomItem(m, before)->trigger();
    // Something moved the list; only a new layout puts it back.
    const QRect listPlace = p.c().List1->geometry();
    p.c().List1->move(1, 1);
    // Drops the calls made by starting up and by the click on the starting item.
    p.engine.calls.clear();

    zoomItem(m, clicked)->trigger();
    QCOMPARE(checkedZoomItems(m), QStringList{clicked});
    QFETCH(int, displaySize);
    QCOMPARE(p.engine.calls, QStringList{QStringLiteral("setDisplaySize %1").arg(displaySize)});
    QFETCH(bool, laysOut);
    // Works in both directions: with laysOut true the list must be back in its place, with false
    // it must still be where the move put it.
    QCOMPARE(p.c().List1->geometry() == listPlace, laysOut);
}

void tst_ZoomOnTop::fullScreenKeepsTheMarks()
{
    Player p;
    const PlayerMenus &m = p.w.menus();
    m.itmDoubleSize->trigger();
    p.engine.calls.clear();
    m.itmFullscr->trigger();
    // The order counts: full screen first, then the display size. That second call must not move
    // the mark away from 200%, as checked next.
    QCOMPARE(p.engine.calls, (QStringList{QStringLiteral("setFullScreen true"), QStringLiteral("setDisplaySize 3")}));
    QCOMPARE(checkedZoomItems(m), QStringList{QStringLiteral("itmDoubleSize")});
    QVERIFY(!m.itmFullscr->isChecked());
}

void tst_ZoomOnTop::alwaysOnTopTwiceLeavesWindowAsItWas()
{
    Player p;
    const QRect frame = p.w.frameGeometry();
    QAction *onTop = p.w.menus().itmOnTop;

    onTop->trigger();
    QVERIFY(onTop->isChecked());
    QVERIFY(p.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags change, so the window must have been shown again.
    QVERIFY(p.w.isVisible());
    QCOMPARE(SettingsStore().read(sk::winPos, sk::winPos), QStringLiteral("OnTop"));

    onTop->trigger();
    QVERIFY(!onTop->isChecked());
    QVERIFY(!p.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(p.w.isVisible());
    // The window is shown anew after the flag change, and its frame may take a moment to settle.
    QTRY_COMPARE(p.w.frameGeometry(), frame);
    QCOMPARE(SettingsStore().read(sk::winPos, sk::winPos), QStringLiteral("NotOnTop"));
}

void tst_ZoomOnTop::setTopMostRefusesOtherModes()
{
    QWidget window;
    QVERIFY(!AlwaysOnTop::SetTopMost(2, &window));
    QVERIFY(!AlwaysOnTop::SetTopMost(-1, &window));
    // Checked after both refusals, so a refused mode must leave the window's flag alone as well as
    // return false.
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(AlwaysOnTop::SetTopMost(1, &window));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

QTEST_MAIN(tst_ZoomOnTop)
#include "tst_zoomontop.moc"

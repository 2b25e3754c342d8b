/*
 * Triggers the zoom, full-screen and always-on-top actions of a player window and checks what each
 * leaves behind. The zoom tests compare the check marks with the calls the recording engine has
 * noted, and clear those calls just before the action under test so that the setup does not count.
 * The always-on-top tests look at window flags and, for the player window, also at visibility,
 * frame and the stored setting. Tests share no window: each builds its own, between an init and a
 * cleanup that renew the user folders.
 */
#include "viewsfixture.h"

#include "userfolders.h"
#include "window/alwaysontop.h"

#include <memory>

namespace sk = settingskeys;
using Size = MediaEngine::DisplaySize;

namespace {

// Finds a zoom action by object name, null when none matches. The test triggers the result
// directly, so the names in the data rows must be exact.
QAction *zoomItem(const PlayerMenus &m, const QString &name)
{
    for (QAction *a : {m.halfSizeAction, m.normalSizeAction, m.doubleSizeAction, m.fitToSizeAction}) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// The names of the zoom items that carry the check mark.
QStringList checkedZoomItems(const PlayerMenus &m)
{
    // Collects every marked item instead of stopping at the first, so comparing with a one-name
    // list also proves that the other marks are gone.
    QStringList names;
    for (QAction *a : {m.halfSizeAction, m.normalSizeAction, m.doubleSizeAction, m.fitToSizeAction}) {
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

void tst_ZoomOnTop::zoomItemTakesTheMark_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("displaySize");
    // Whether the click lays the window out again; of the zoom items only normalSizeAction is
    // expected to.
    QTest::addColumn<bool>("laysOut");
    QTest::newRow("50% after Fit to size") << "fitToSizeAction" << "halfSizeAction" << int(Size::Half) << false;
    QTest::newRow("100%") << "fitToSizeAction" << "normalSizeAction" << int(Size::Normal) << true;
    QTest::newRow("200% after 50%") << "halfSizeAction" << "doubleSizeAction" << int(Size::Double) << false;
    QTest::newRow("Fit to size after 200%") << "doubleSizeAction" << "fitToSizeAction" << int(Size::Fit) << false;
    // Clicking the marked item must neither clear its mark nor skip the engine call.
    QTest::newRow("the marked item again") << "halfSizeAction" << "halfSizeAction" << int(Size::Half) << false;
    QTest::newRow("100% again") << "normalSizeAction" << "normalSizeAction" << int(Size::Normal) << true;
}

void tst_ZoomOnTop::zoomItemTakesTheMark()
{
    QFETCH(QString, before);
    QFETCH(QString, clicked);
    Player p;
    const PlayerMenus &m = p.w.menus();
    QCOMPARE(checkedZoomItems(m), QStringList{QStringLiteral("fitToSizeAction")});
    if (before != QLatin1StringView("fitToSizeAction"))
        zoomItem(m, before)->trigger();
    // Something moved the list; only a new layout puts it back.
    const QRect listPlace = p.c().playlistView->geometry();
    // Displaces the list so that a new layout becomes visible as its return to listPlace.
    p.c().playlistView->move(1, 1);
    p.engine.calls.clear();

    zoomItem(m, clicked)->trigger();
    QCOMPARE(checkedZoomItems(m), QStringList{clicked});
    QFETCH(int, displaySize);
    // The whole list is compared, so a second or repeated engine call fails as well.
    QCOMPARE(p.engine.calls, QStringList{QStringLiteral("setDisplaySize %1").arg(displaySize)});
    QFETCH(bool, laysOut);
    // Works both ways: after "100%" the list must be back in its place, after "50% after Fit to
    // size" it must still be displaced.
    QCOMPARE(p.c().playlistView->geometry() == listPlace, laysOut);
}

void tst_ZoomOnTop::fullScreenKeepsTheMarks()
{
    Player p;
    const PlayerMenus &m = p.w.menus();
    m.doubleSizeAction->trigger();
    p.engine.calls.clear();
    m.fullScreenAction->trigger();
    // The order counts: full screen first, then the display size. That size is sent to the engine
    // only; the mark stays on the 200% item chosen before.
    QCOMPARE(p.engine.calls, (QStringList{QStringLiteral("setFullScreen true"), QStringLiteral("setDisplaySize 3")}));
    QCOMPARE(checkedZoomItems(m), QStringList{QStringLiteral("doubleSizeAction")});
    QVERIFY(!m.fullScreenAction->isChecked());
}

void tst_ZoomOnTop::alwaysOnTopTwiceLeavesWindowAsItWas()
{
    Player p;
    const QRect frame = p.w.frameGeometry();
    QAction *onTop = p.w.menus().onTopAction;

    onTop->trigger();
    QVERIFY(onTop->isChecked());
    QVERIFY(p.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags are changed, so it has to be shown again each time.
    QVERIFY(p.w.isVisible());
    QCOMPARE(SettingsStore().read(sk::winPos, sk::winPos), QStringLiteral("OnTop"));

    onTop->trigger();
    QVERIFY(!onTop->isChecked());
    QVERIFY(!p.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(p.w.isVisible());
    // Waited for, as the frame may settle only after the window has been shown again.
    QTRY_COMPARE(p.w.frameGeometry(), frame);
    QCOMPARE(SettingsStore().read(sk::winPos, sk::winPos), QStringLiteral("NotOnTop"));
}

void tst_ZoomOnTop::setTopMostRefusesOtherModes()
{
    QWidget window;
    QVERIFY(!AlwaysOnTop::setTopMost(2, &window));
    QVERIFY(!AlwaysOnTop::setTopMost(-1, &window));
    // Checked before the valid call below sets the flag: a refused mode must leave the window
    // untouched.
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(AlwaysOnTop::setTopMost(1, &window));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

QTEST_MAIN(tst_ZoomOnTop)
#include "tst_zoomontop.moc"

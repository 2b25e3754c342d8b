// The window's one owner of full screen, under a window manager: the View
// menu's item, Alt+Enter and a direct request all reach it, each change is
// emitted once, and Esc on the video leaves through it.

#include "testwindow.h"

#include "app/playermenus.h"
#include "widgets/menulabel.h"
#include "video/videoarea.h"
#include "window/presentationstate.h"

#include <QAction>
#include <QSignalSpy>

class tst_PresentationWm final : public QObject
{
    Q_OBJECT

private slots:
    void everyWayInReachesTheOwnerOnce_data();
    void everyWayInReachesTheOwnerOnce();
    void zoomMarksMirrorTheOwner();
    void onTopMarkMirrorsTheOwner();
    void compactViewFollowsTheOwner();
};

enum class WayIn { MenuItem, AltEnter, Request };

void tst_PresentationWm::everyWayInReachesTheOwnerOnce_data()
{
    QTest::addColumn<WayIn>("way");
    QTest::addColumn<QStringList>("engineWrites"); // one way in's writes
    const QStringList menuOrder{QStringLiteral("setFullScreen true"), QStringLiteral("setDisplaySize 3")};
    QTest::newRow("View menu item") << WayIn::MenuItem << menuOrder;
    QTest::newRow("Alt+Enter") << WayIn::AltEnter
                               << QStringList{QStringLiteral("setDisplaySize 3"), QStringLiteral("setFullScreen true")};
    QTest::newRow("request") << WayIn::Request << menuOrder;
}

void tst_PresentationWm::everyWayInReachesTheOwnerOnce()
{
    QFETCH(WayIn, way);
    QFETCH(QStringList, engineWrites);
    TestWindow win;
    QVERIFY(win.started && win.active);
    PresentationState &owner = win.w.presentation();
    QSignalSpy changes(&owner, &PresentationState::fullScreenChanged);
    const QRect normal = win.w.geometry();
    const auto goIn = [&] {
        switch (way) {
        case WayIn::MenuItem:
            win.w.menus().fullScreenAction->trigger();
            break;
        case WayIn::AltEnter:
            win.press(win.list(), Qt::Key_Return, Qt::AltModifier);
            break;
        case WayIn::Request:
            owner.setFullScreen(true);
            break;
        }
    };
    goIn();
    QTRY_VERIFY(win.w.isFullScreen());
    goIn(); // asked again while full screen: the engine hears it, nothing else changes
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QVERIFY(owner.isFullScreen());
    QVERIFY(win.w.controls().videoArea->isFullScreen());
    QCOMPARE(win.engine.calls, engineWrites + engineWrites);
    QVERIFY(!win.w.menus().fullScreenAction->isChecked());

    QTest::keyClick(win.w.windowHandle(), Qt::Key_Escape);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
    QVERIFY(!owner.isFullScreen());
    QVERIFY(!win.w.controls().videoArea->isFullScreen());
    QCOMPARE(win.engine.calls.last(), QStringLiteral("setFullScreen false"));
    QTRY_VERIFY(!win.w.isFullScreen());
    QTRY_COMPARE(win.w.geometry(), normal);
    owner.setFullScreen(false); // leaving again changes nothing
    QCOMPARE(changes.count(), 2);
}

// The zoom items show the owner's zoom, whoever set it; each change is told once.
void tst_PresentationWm::zoomMarksMirrorTheOwner()
{
    using Size = MediaEngine::DisplaySize;
    TestWindow win;
    QVERIFY(win.started);
    PresentationState &owner = win.w.presentation();
    const PlayerMenus &m = win.w.menus();
    const auto marked = [&] {
        QStringList out;
        for (QAction *a : {m.halfSizeAction, m.normalSizeAction, m.doubleSizeAction, m.fitToSizeAction})
            if (a->isChecked())
                out.append(a->objectName());
        return out;
    };
    QCOMPARE(marked(), QStringList{QStringLiteral("fitToSizeAction")});
    QSignalSpy changes(&owner, &PresentationState::zoomChanged);
    owner.setZoom(Size::Double);
    QCOMPARE(marked(), QStringList{QStringLiteral("doubleSizeAction")});
    m.halfSizeAction->trigger();
    QCOMPARE(owner.zoom(), Size::Half);
    QCOMPARE(marked(), QStringList{QStringLiteral("halfSizeAction")});
    m.halfSizeAction->trigger(); // the item that has the mark: written again, no change told
    QCOMPARE(marked(), QStringList{QStringLiteral("halfSizeAction")});
    QCOMPARE(changes.count(), 2);
    QCOMPARE(win.engine.calls,
             (QStringList{QStringLiteral("setDisplaySize 2"), QStringLiteral("setDisplaySize 1"),
                          QStringLiteral("setDisplaySize 1")}));
}

// Always on top: the item's clicks invert the owner's state, and the mark shows
// the owner's state whoever set it.
void tst_PresentationWm::onTopMarkMirrorsTheOwner()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    PresentationState &owner = win.w.presentation();
    QAction *item = win.w.menus().onTopAction;
    QSignalSpy changes(&owner, &PresentationState::onTopChanged);
    item->trigger();
    QVERIFY(owner.isOnTop());
    QVERIFY(item->isChecked());
    QTRY_VERIFY(win.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    owner.setOnTop(false); // the state alone: the mark follows
    QVERIFY(!item->isChecked());
    owner.setOnTop(false);
    QCOMPARE(changes.count(), 2);
    item->trigger();
    QVERIFY(owner.isOnTop() && item->isChecked());
    QCOMPARE(changes.count(), 3);
}

// The compact view: asked of the owner, the window shows it and the item's
// mark follows; the item's click asks the owner back to the full view.
void tst_PresentationWm::compactViewFollowsTheOwner()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    PresentationState &owner = win.w.presentation();
    QAction *item = win.w.menus().compactAction;
    QSignalSpy changes(&owner, &PresentationState::compactChanged);
    owner.setCompact(true);
    owner.setCompact(true);
    QCOMPARE(changes.count(), 1);
    QVERIFY(item->isChecked());
    QVERIFY(!win.list()->isVisible());
    QVERIFY(win.w.controls().listLabel->isVisible());
    item->trigger();
    QVERIFY(!owner.isCompact());
    QVERIFY(!item->isChecked());
    QVERIFY(win.list()->isVisible());
    QCOMPARE(changes.count(), 2);
}

QTEST_MAIN(tst_PresentationWm)
#include "tst_presentation_wm.moc"

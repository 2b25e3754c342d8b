// The keyboard focus on the shown, active window under a window manager, and
// the keys a user presses there: no key acts on a control the user cannot
// see or on an entry that is not shown selected, and Esc closes what is in
// front of a full-screen window first.
#include "testwindow.h"

#include "app/playerwindow.h"
#include "widgets/aboutbox.h"
#include "widgets/picturebutton.h"
#include "video/videoarea.h"
#include "window/presentationstate.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

class tst_FocusWm final : public QObject
{
    Q_OBJECT

private slots:
    void spaceActsOnNoHiddenControl_data();
    void spaceActsOnNoHiddenControl();
    void focusedListWithNothingSelectedActsOnNothing_data();
    void focusedListWithNothingSelectedActsOnNothing();
    void escInFullScreenClosesWhatIsInFrontFirst_data();
    void escInFullScreenClosesWhatIsInFrontFirst();
};

void tst_FocusWm::spaceActsOnNoHiddenControl_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("full view") << false;
    QTest::newRow("compact view") << true;
}

// The focus starts on the list; in the compact view it is on a control that
// is shown. Space there removes and stops nothing: it is the player's key,
// which plays the entry shown selected, as Play does.
void tst_FocusWm::spaceActsOnNoHiddenControl()
{
    QFETCH(bool, compact);
    TestWindow win;
    QVERIFY(win.started && win.active);
    QCOMPARE(QApplication::focusWidget(), win.list());
    if (compact)
        win.w.menus().compactAction->trigger();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus && focus->isVisible());
    const QString selected = win.w.playlist().path(win.w.selectedIndex());
    win.engine.calls.clear();
    QTest::keyClick(focus, Qt::Key_Space);
    QCOMPARE(win.w.playlist().count(), 3);
    QCOMPARE(win.engine.calls, (QStringList{QStringLiteral("openFile ") + selected, QStringLiteral("setMuted false")}));
}

void tst_FocusWm::focusedListWithNothingSelectedActsOnNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Remove twice") << "remove";
    QTest::newRow("Play") << "play";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("double-click beside") << "double-click";
}

// Two files in a list where nothing is selected; Remove gives the list the
// focus, which makes row 0 current without selecting it.
void tst_FocusWm::focusedListWithNothingSelectedActsOnNothing()
{
    QFETCH(QString, action);
    TestWindow win(QStringList{});
    QVERIFY(win.started && win.active);
    win.w.playlist().append(QStringList{QStringLiteral("/music/a.wav"), QStringLiteral("/music/b.wav")});
    const QPoint beside(5, win.list()->viewport()->height() - 5);
    const PlayerControls &c = win.w.controls();
    QTest::mouseClick(c.removeButton, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), win.list());
    QVERIFY(win.list()->selectionModel()->selectedIndexes().isEmpty());
    win.engine.calls.clear();
    if (action == QLatin1StringView("remove")) {
        QTest::mouseClick(c.removeButton, Qt::LeftButton);
    } else if (action == QLatin1StringView("play")) {
        QTest::mouseClick(c.playButton, Qt::LeftButton);
    } else if (action == QLatin1StringView("enter")) {
        QTest::keyClick(win.list(), Qt::Key_Return);
    } else {
        QTest::mouseDClick(win.list()->viewport(), Qt::LeftButton, {}, beside);
    }
    QCOMPARE(win.w.playlist().count(), 2);
    QCOMPARE(win.w.selectedIndex(), -1);
    QVERIFY2(!win.engine.calls.join(u' ').contains(QLatin1StringView("openFile")),
             qPrintable(win.engine.calls.join(u',')));
}

void tst_FocusWm::escInFullScreenClosesWhatIsInFrontFirst_data()
{
    QTest::addColumn<QString>("inFront");
    QTest::newRow("About box") << "about";
    QTest::newRow("View menu") << "menu";
}

void tst_FocusWm::escInFullScreenClosesWhatIsInFrontFirst()
{
    QFETCH(QString, inFront);
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.w.presentation().setFullScreen(true);
    QTRY_VERIFY(win.w.isFullScreen() && win.w.controls().videoArea->isFullScreen());
    bool closedByEsc = false;
    QTimer::singleShot(300, &win.w, [&] {
        QWidget *front = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                           : QApplication::activeModalWidget();
        if (!front)
            return;
        front->activateWindow();
        QTest::keyClick(front, Qt::Key_Escape);
        closedByEsc = !front->isVisible();
        if (front->isVisible())
            front->close();
    });
    if (inFront == QLatin1StringView("about"))
        win.w.menus().aboutAction->trigger();
    else
        win.w.menus().viewMenu->exec(win.w.mapToGlobal(QPoint(20, 20)));
    QVERIFY(closedByEsc);
    QTest::qWait(100);
    QVERIFY(win.w.isFullScreen());
    QVERIFY(win.w.presentation().isFullScreen());
    // Esc on the window itself then leaves full screen.
    QTest::keyClick(win.w.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!win.w.presentation().isFullScreen());
}

QTEST_MAIN(tst_FocusWm)
#include "tst_focus_wm.moc"

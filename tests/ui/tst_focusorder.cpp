#include "testwindow.h"
#include "programnames.h"

#include <QImage>
#include <QTest>

namespace {

const QStringList readingOrder{QStringLiteral("previousButton"), QStringLiteral("playButton"), QStringLiteral("pauseButton"),
                               QStringLiteral("stopButton"), QStringLiteral("nextButton"), QStringLiteral("openButton"),
                               QStringLiteral("muteButton"), QStringLiteral("addButton"),  QStringLiteral("removeButton"),
                               QStringLiteral("playlistView")};

QString focusName(const QWidget &window)
{
    const QWidget *f = window.focusWidget();
    return f ? f->objectName() : QString();
}

// The focused control after each of n presses of key, sent to the window as the keyboard does.
QStringList focusAfterEach(TestWindow &win, Qt::Key key, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QTest::keyClick(win.w.windowHandle(), key);
        out.append(focusName(win.w));
    }
    return out;
}

} // namespace

class tst_FocusOrder final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void startsInTheList();
    void tabRunsInReadingOrder();
    void backtabRunsBack();
    void focusIsVisible();
};

void tst_FocusOrder::startsInTheList()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QTRY_COMPARE(focusName(win.w), QStringLiteral("playlistView"));
}

void tst_FocusOrder::tabRunsInReadingOrder()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.list()->setFocus();
    QCOMPARE(focusAfterEach(win, Qt::Key_Tab, int(readingOrder.size())), readingOrder);
}

void tst_FocusOrder::backtabRunsBack()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.list()->setFocus();
    // From the list back to the last button, on to the first and round to the list.
    QStringList back(readingOrder.crbegin() + 1, readingOrder.crend());
    back.append(QStringLiteral("playlistView"));
    QCOMPARE(focusAfterEach(win, Qt::Key_Backtab, int(back.size())), back);
}

// Each control looks different while it has the keyboard focus.
void tst_FocusOrder::focusIsVisible()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.list()->setFocus();
    QWidget *previous = win.list();
    QImage previousFocused;
    for (const QString &name : readingOrder) {
        QWidget *w = win.w.findChild<QWidget *>(name);
        QVERIFY(w);
        const QImage unfocused = w->grab().toImage();
        if (previous == win.list())
            previousFocused = previous->grab().toImage();
        QTest::keyClick(win.w.windowHandle(), Qt::Key_Tab);
        QCOMPARE(focusName(win.w), name);
        QVERIFY2(w->grab().toImage() != unfocused, qPrintable(name + QStringLiteral(" shows no focus")));
        previous = w;
    }
    // Back in the list, which looks as it did with the focus before.
    QCOMPARE(win.list()->grab().toImage(), previousFocused);
    win.w.findChild<QWidget *>(QStringLiteral("playButton"))->setFocus(Qt::TabFocusReason);
    QVERIFY2(win.list()->grab().toImage() != previousFocused, "the list shows no focus");
}

QTEST_MAIN(tst_FocusOrder)
#include "tst_focusorder.moc"

// Space, Left and Right on the shown, active window under a window manager,
// pressed on the real keyboard path (through the window to its focused
// widget): they play, pause and seek wherever no text field or button holds
// the focus, in full screen too, and the list keeps its own keys.
#include "testwindow.h"

#include "widgets/picturebutton.h"
#include "video/videoarea.h"
#include "window/presentationstate.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

class tst_PlaybackKeysWm final : public QObject
{
    Q_OBJECT

private slots:
    void keysPlayPauseAndSeek_data();
    void keysPlayPauseAndSeek();
    void aButtonWithTheFocusKeepsTheKeys_data();
    void aButtonWithTheFocusKeepsTheKeys();
    void theListKeepsItsNavigationKeys();
    void spaceSelectsNothingInTheList();
    void noKeyActsWhileAMenuIsOpen();
};

namespace {

enum class Focus { List, Video, Window, FullScreen };

// b.wav, 60 s long, loaded at 20 s, playing or paused (or nothing loaded).
void load(TestWindow &win, const QString &state, double at)
{
    if (state == QLatin1StringView("stopped"))
        return;
    win.engine.openFile(QStringLiteral("/music/b.wav"));
    win.engine.setDuration(60);
    win.engine.setPosition(at);
    if (state == QLatin1StringView("paused"))
        win.engine.pause();
    win.engine.calls.clear();
}

QWidget *giveFocus(TestWindow &win, Focus focus)
{
    switch (focus) {
    case Focus::List:
        return win.list();
    case Focus::Video:
        return win.w.controls().videoArea;
    case Focus::Window:
        return nullptr;
    case Focus::FullScreen:
        win.w.presentation().setFullScreen(true);
        if (!QTest::qWaitFor([&] { return win.w.isFullScreen(); }))
            return nullptr;
        win.engine.calls.clear();
        return QApplication::focusWidget(); // where full screen put it
    }
    return nullptr;
}

} // namespace

void tst_PlaybackKeysWm::keysPlayPauseAndSeek_data()
{
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");

    const QStringList pause{QStringLiteral("pause")};
    // Play puts the stored mute back, as the button does.
    const QStringList play{QStringLiteral("play"), QStringLiteral("setMuted false")};
    const QStringList forward{QStringLiteral("setPosition 25")};
    const QStringList back{QStringLiteral("setPosition 15")};
    const std::pair<const char *, Focus> places[] = {
        {"list", Focus::List}, {"video", Focus::Video}, {"no focus", Focus::Window},
        {"full screen", Focus::FullScreen}};
    for (const auto &[name, focus] : places) {
        QTest::addRow("%s: Space pauses", name) << focus << "playing" << 20.0 << int(Qt::Key_Space) << pause;
        QTest::addRow("%s: Space resumes", name) << focus << "paused" << 20.0 << int(Qt::Key_Space) << play;
        QTest::addRow("%s: Right", name) << focus << "playing" << 20.0 << int(Qt::Key_Right) << forward;
        QTest::addRow("%s: Left", name) << focus << "paused" << 20.0 << int(Qt::Key_Left) << back;
    }
    // After Stop, Space plays the selected entry as Play does.
    QTest::newRow("stopped: Space opens the selected entry")
        << Focus::List << "stopped" << 0.0 << int(Qt::Key_Space)
        << QStringList{QStringLiteral("openFile /music/b.wav"), QStringLiteral("setMuted false")};
    QTest::newRow("stopped: Right seeks nothing") << Focus::List << "stopped" << 0.0 << int(Qt::Key_Right)
                                                  << QStringList();
    QTest::newRow("Left near the start stops at 0")
        << Focus::Video << "playing" << 3.0 << int(Qt::Key_Left) << QStringList{QStringLiteral("setPosition 0")};
    QTest::newRow("Right near the end stops at the end")
        << Focus::Video << "playing" << 58.0 << int(Qt::Key_Right) << QStringList{QStringLiteral("setPosition 60")};
}

void tst_PlaybackKeysWm::keysPlayPauseAndSeek()
{
    QFETCH(Focus, focus);
    QFETCH(QString, state);
    QFETCH(double, at);
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    TestWindow win;
    QVERIFY(win.started && win.active);
    load(win, state, at);
    QWidget *target = giveFocus(win, focus);
    QVERIFY(focus == Focus::Window || target);
    win.press(target, key, Qt::NoModifier);
    QCOMPARE(win.engine.calls, calls);
    QCOMPARE(win.w.playlist().count(), 3);
    QCOMPARE(win.w.selectedIndex(), 1);
}

void tst_PlaybackKeysWm::aButtonWithTheFocusKeepsTheKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");
    // Space presses the focused Pause button, once; the arrows seek nothing.
    QTest::newRow("Space") << int(Qt::Key_Space) << QStringList{QStringLiteral("pause")};
    QTest::newRow("Left") << int(Qt::Key_Left) << QStringList();
    QTest::newRow("Right") << int(Qt::Key_Right) << QStringList();
}

void tst_PlaybackKeysWm::aButtonWithTheFocusKeepsTheKeys()
{
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    TestWindow win;
    QVERIFY(win.started && win.active);
    load(win, QStringLiteral("playing"), 20);
    win.press(win.w.controls().pauseButton, key, Qt::NoModifier);
    QCOMPARE(win.engine.calls, calls);
}

// Up, Down, Home, End and Enter still move and play in the list.
void tst_PlaybackKeysWm::theListKeepsItsNavigationKeys()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.press(win.list(), Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(win.w.selectedIndex(), 2);
    win.press(win.list(), Qt::Key_Home, Qt::NoModifier);
    QCOMPARE(win.w.selectedIndex(), 0);
    QCOMPARE(win.engine.calls, QStringList());
    win.press(win.list(), Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(win.engine.opened(), QStringList{QStringLiteral("/music/a.wav")});
}

// A list with the focus on a row that is not selected: Space is the
// player's, and the list does not select its current row by it.
void tst_PlaybackKeysWm::spaceSelectsNothingInTheList()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QItemSelectionModel *selection = win.list()->selectionModel();
    selection->clearSelection();
    QVERIFY(selection->currentIndex().isValid());
    win.press(win.list(), Qt::Key_Space, Qt::NoModifier);
    QVERIFY(selection->selectedIndexes().isEmpty());
}

void tst_PlaybackKeysWm::noKeyActsWhileAMenuIsOpen()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    load(win, QStringLiteral("playing"), 20);
    QTimer::singleShot(300, &win.w, [] {
        QWidget *menu = QApplication::activePopupWidget();
        if (!menu)
            return;
        QTest::keyClick(menu, Qt::Key_Right);
        QTest::keyClick(menu, Qt::Key_Space);
        menu->close();
    });
    win.w.menus().viewMenu->exec(win.w.mapToGlobal(QPoint(20, 20)));
    QVERIFY(!win.engine.calls.join(u' ').contains(QLatin1StringView("setPosition")));
    QVERIFY(!win.engine.calls.contains(QStringLiteral("pause")));
}

QTEST_MAIN(tst_PlaybackKeysWm)
#include "tst_playbackkeys_wm.moc"

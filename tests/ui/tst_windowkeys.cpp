#include "modalcloser.h"
#include "testwindow.h"
#include "programnames.h"
#include "widgets/menulabel.h"
#include "widgets/picturebutton.h"
#include "widgets/playlistview.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Counts the window-level actions a key runs: the menu items triggered, the
// label presses (each pops a menu up) and the full screen switches.
class Actions
{
public:
    explicit Actions(const TestWindow &win) : m_win(win)
    {
        const PlayerMenus &m = win.w.menus();
        for (QAction *a : {m.aboutAction, m.addAction, m.loadPlaylistAction, m.openAction, m.savePlaylistAction})
            m_spies[a->objectName()] = std::make_unique<QSignalSpy>(a, &QAction::triggered);
        const PlayerControls &c = win.w.controls();
        for (MenuLabel *l : {c.listLabel, c.fileLabel, c.viewLabel, c.playLabel, c.helpLabel})
            m_spies[l->objectName()] = std::make_unique<QSignalSpy>(l, &MenuLabel::mouseDown);
    }

    // Each action once per time it ran, sorted by name.
    QStringList fired() const
    {
        // The map iterates in name order, which gives the sorting. An action that ran twice
        // appears twice, so a single expected name also proves that it did not run again.
        QStringList out;
        for (const auto &[name, spy] : m_spies) {
            for (qsizetype i = 0; i < spy->count(); ++i)
                out.append(name);
        }
        // Full screen switches come after the sorted names, not sorted among them; an expected
        // list that holds both must put them last.
        return out + m_win.fullScreenSwitches();
    }

private:
    const TestWindow &m_win;
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

// Counts the presses of one key that reach a widget.
class KeysReaching final : public QObject
{
public:
    // Watches from outside, before the widget handles the event itself. Qt drops the filter when
    // this object is destroyed, so it may live on the test's stack.
    KeysReaching(QWidget *widget, int key) : m_key(key) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only real presses count; the shortcut override event that Qt sends ahead of a press has
        // another type, and counting it too would double the result.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++count;
        // False lets the event go on to the widget, so that counting a key does not change what it
        // does.
        return false;
    }

private:
    int m_key;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
// The combined states are here because the tables compare for exact equality: Ctrl+Alt and
// Shift+Alt contain Alt, yet must not act as Alt alone.
const QList<std::pair<const char *, Qt::KeyboardModifiers>> shiftStates{
    {"none", None},         {"Shift", Shift},        {"Ctrl", Ctrl},
    {"Alt", Alt},           {"Ctrl+Alt", Ctrl | Alt}, {"Shift+Alt", Shift | Alt}};

} // namespace

class tst_WindowKeys final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nameApplication();
    }

    void keyTable_data();
    void keyTable();
    void eachDeliveryActsOnce_data();
    void eachDeliveryActsOnce();
    void autoRepeatDoesNotActAgain();
    void heldCommandKeys_data();
    void heldCommandKeys();
    void releaseWhileTheMenuIsOpenDoesNotOpenItAgain();
    void enterInTheList_data();
    void enterInTheList();
    void deleteInTheListRemoves_data();
    void deleteInTheListRemoves();
    void altLettersOpenMenusWhereClicksDo_data();
    void altLettersOpenMenusWhereClicksDo();
    void altLOnlyInTheCompactView();
    void keysOfOtherWindowsAreLeftAlone();
};

void tst_WindowKeys::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("fired");  // the actions run, once each
    QTest::addColumn<QStringList>("opened"); // the menus and windows that popped up
    QTest::addColumn<bool>("taken");         // a playback command takes it: the list does not get it

    struct KeyRow
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers = None; // extra, as the keypad flag
        // What the key does with exactly Alt and with exactly Ctrl.
        const char *alt = nullptr, *altOpens = nullptr, *ctrl = nullptr, *ctrlOpens = nullptr;
        // Alone, the key is a playback command (A-B loop, full screen through
        // the View menu's item, screenshot): none of the actions counted here.
        bool command = false;
    };
    const KeyRow keys[] = {
        {"Enter", Qt::Key_Return, None, "fullScreen"},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "fullScreen"},
        {"L", Qt::Key_L, None, "listLabel", nullptr, "loadPlaylistAction", "QFileDialog", true},
        {"F", Qt::Key_F, None, "fileLabel", "fileMenu", nullptr, nullptr, true},
        {"V", Qt::Key_V, None, "viewLabel", "viewMenu"},
        {"P", Qt::Key_P, None, "playLabel", "playMenu"},
        {"H", Qt::Key_H, None, "helpLabel", "helpMenu"},
        {"A", Qt::Key_A, None, nullptr, nullptr, "addAction", "QFileDialog"},
        {"O", Qt::Key_O, None, nullptr, nullptr, "openAction", "QFileDialog"},
        {"S", Qt::Key_S, None, nullptr, nullptr, "savePlaylistAction", "QFileDialog", true},
        {"X", Qt::Key_X},
        {"Delete", Qt::Key_Delete},
    };
    auto list = [](const char *name) { return name ? QStringList{QLatin1StringView(name)} : QStringList(); };
    for (const KeyRow &k : keys) {
        for (const auto &[stateName, state] : shiftStates) {
            const char *does = state == Alt ? k.alt : state == Ctrl ? k.ctrl : nullptr;
            const char *opens = state == Alt ? k.altOpens : state == Ctrl ? k.ctrlOpens : nullptr;
            QTest::addRow("%s %s", stateName, k.name)
                << k.key << (state | k.modifiers) << list(does) << list(opens) << (k.command && state == None);
        }
    }
    for (const auto &[stateName, state] : shiftStates)
        QTest::addRow("%s F1", stateName)
            << int(Qt::Key_F1) << state << list("aboutAction") << list("AboutBox") << false;
}

// Every key of the window with every shift state, pressed with the focus in
// the list: it runs its action once or nothing, and the list still gets it
// unless a playback command took it.
void tst_WindowKeys::keyTable()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, fired);
    QFETCH(QStringList, opened);
    QFETCH(bool, taken);

    TestWindow win;
    QVERIFY(win.started && win.active);
    Actions actions(win);
    KeysReaching reaching(win.list(), key);
    ModalCloser closer;

    win.press(win.list(), key, modifiers);

    QCOMPARE(actions.fired(), fired);
    QCOMPARE(closer.names(), opened);
    QCOMPARE(reaching.count, taken ? 0 : 1);
}

void tst_WindowKeys::eachDeliveryActsOnce_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("direct"); // sent straight to the widget, as QTest does
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("action");

    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *action;
    } keys[] = {{"F1", Qt::Key_F1, None, "aboutAction"}, {"Ctrl+O", Qt::Key_O, Ctrl, "openAction"},
                {"Ctrl+S", Qt::Key_S, Ctrl, "savePlaylistAction"}};
    for (const auto &k : keys) {
        const QString action = QLatin1StringView(k.action);
        QTest::addRow("%s, focus in the list", k.name) << "playlistView" << false << k.key << k.modifiers << action;
        QTest::addRow("%s, focus on a button", k.name) << "playButton" << false << k.key << k.modifiers << action;
        QTest::addRow("%s, no focused control", k.name) << "" << false << k.key << k.modifiers << action;
        QTest::addRow("%s, sent to the list", k.name) << "playlistView" << true << k.key << k.modifiers << action;
        QTest::addRow("%s, sent to the window", k.name) << "PlayerWindow" << true << k.key << k.modifiers << action;
    }
}

// A press passes the window, the focused control and its parents; it acts
// once, twice in a row twice, and the menu's shortcut text adds nothing.
void tst_WindowKeys::eachDeliveryActsOnce()
{
    QFETCH(QString, focus);
    QFETCH(bool, direct);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, action);

    TestWindow win;
    QVERIFY(win.started && win.active);
    QWidget *target = focus == QLatin1StringView("PlayerWindow") ? &win.w : win.w.findChild<QWidget *>(focus);
    QVERIFY(focus.isEmpty() || target);
    QSignalSpy triggered(win.w.findChild<QAction *>(action), &QAction::triggered);
    ModalCloser closer;

    for (int press = 1; press <= 2; ++press) {
        if (direct)
            QTest::keyClick(target, Qt::Key(key), modifiers);
        else
            win.press(target, key, modifiers);
        QCOMPARE(triggered.count(), press);
        QCOMPARE(closer.closed.size(), press);
    }
}

// Holding a key down opens its dialog once, not once per repeat.
void tst_WindowKeys::autoRepeatDoesNotActAgain()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QSignalSpy triggered(win.w.menus().aboutAction, &QAction::triggered);
    ModalCloser closer;
    win.list()->setFocus();
    QTest::keyPress(win.w.windowHandle(), Qt::Key_F1);
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(win.w.windowHandle(), true, Qt::Key_F1, None, QString(), true);
    QTest::keyRelease(win.w.windowHandle(), Qt::Key_F1);
    QCOMPARE(triggered.count(), 1);
}

void tst_WindowKeys::heldCommandKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("muted");
    QTest::newRow("] steps on while held") << int(Qt::Key_BracketRight) << 1.1 * 1.1 * 1.1 * 1.1 << false;
    QTest::newRow("m switches once a press") << int(Qt::Key_M) << 1.0 << true;
}

// A held playback key: the speed steps repeat, a switch does not.
void tst_WindowKeys::heldCommandKeys()
{
    QFETCH(int, key);
    QFETCH(double, speed);
    QFETCH(bool, muted);
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.list()->setFocus();
    QTest::keyPress(win.w.windowHandle(), Qt::Key(key));
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(win.w.windowHandle(), true, key, None, QString(), true);
    QTest::keyRelease(win.w.windowHandle(), Qt::Key(key));
    QVERIFY2(qAbs(win.engine.speed() - speed) < 1e-9, qPrintable(QString::number(win.engine.speed())));
    QCOMPARE(win.engine.isMuted(), muted);
}

// Alt+V pops the View menu up while its press is on its way up the widgets;
// a key chosen in the menu is released over the window before the press
// goes on. The menu opens once.
void tst_WindowKeys::releaseWhileTheMenuIsOpenDoesNotOpenItAgain()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    ModalCloser closer([&win](QWidget *menu) {
        menu->close();
        QTest::keyRelease(win.list(), Qt::Key_Return);
        return true;
    });
    QTest::keyClick(win.list(), Qt::Key_V, Alt);
    QTest::qWait(300);
    QCOMPARE(closer.names(), QStringList{QStringLiteral("viewMenu")});
}

void tst_WindowKeys::enterInTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<bool>("fullScreen");

    // Only exactly Alt switches to full screen, so Ctrl+Alt+Enter and Shift+Alt+Enter are expected
    // to play. The two flags are opposites in every row.
    for (const auto &[stateName, state] : shiftStates) {
        QTest::addRow("%s Enter", stateName) << int(Qt::Key_Return) << state << (state != Alt) << (state == Alt);
        QTest::addRow("%s keypad Enter", stateName)
            << int(Qt::Key_Enter) << (state | Qt::KeypadModifier) << (state != Alt) << (state == Alt);
    }
}

// Enter in the list opens the selected entry, except Alt+Enter, which is
// the window's full screen key alone.
void tst_WindowKeys::enterInTheList()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, plays);
    QFETCH(bool, fullScreen);

    TestWindow win;
    QVERIFY(win.started && win.active);
    win.press(win.list(), key, modifiers);

    QCOMPARE(win.engine.opened(), plays ? QStringList{threeFiles[1]} : QStringList());
    QCOMPARE(win.fullScreenSwitches(), fullScreen ? QStringList{QStringLiteral("fullScreen")} : QStringList());
}

void tst_WindowKeys::deleteInTheListRemoves_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const auto &[stateName, state] : shiftStates)
        QTest::addRow("%s Delete", stateName) << state;
}

void tst_WindowKeys::deleteInTheListRemoves()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);

    TestWindow win;
    QVERIFY(win.started && win.active);
    QSignalSpy clicked(win.w.controls().removeButton, &QAbstractButton::clicked);
    win.press(win.list(), Qt::Key_Delete, modifiers);

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(win.w.playlist().paths(), (QStringList{threeFiles[0], threeFiles[2]}));
}

void tst_WindowKeys::altLettersOpenMenusWhereClicksDo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "fileLabel" << "fileMenu";
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "viewLabel" << "viewMenu";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "playLabel" << "playMenu";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "helpLabel" << "helpMenu";
}

void tst_WindowKeys::altLettersOpenMenusWhereClicksDo()
{
    QFETCH(int, key);
    QFETCH(QString, label);
    QFETCH(QString, menu);

    TestWindow win;
    QVERIFY(win.started && win.active);
    ModalCloser closer;
    win.press(win.list(), key, Alt);
    QTest::mousePress(win.w.findChild<QWidget *>(label), Qt::RightButton);

    QCOMPARE(closer.names(), (QStringList{menu, menu}));
    QCOMPARE(closer.closed[0].pos, closer.closed[1].pos);
}

void tst_WindowKeys::altLOnlyInTheCompactView()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QAction *compactAction = win.w.menus().compactAction;
    ModalCloser closer;

    win.press(win.list(), Qt::Key_L, Alt);
    QCOMPARE(closer.names(), QStringList());

    compactAction->trigger();
    QVERIFY(compactAction->isChecked());
    win.press(nullptr, Qt::Key_L, Alt);
    QCOMPARE(closer.names(), QStringList{QStringLiteral("listMenu")});

    compactAction->trigger();
    QVERIFY(!compactAction->isChecked());
    win.press(win.list(), Qt::Key_L, Alt);
    QCOMPARE(closer.names(), QStringList{QStringLiteral("listMenu")});
}

// The keys belong to the main window: pressed in the About box (or any
// other window of the program) they do nothing there.
void tst_WindowKeys::keysOfOtherWindowsAreLeftAlone()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QSignalSpy about(win.w.menus().aboutAction, &QAction::triggered);
    QSignalSpy open(win.w.menus().openAction, &QAction::triggered);
    ModalCloser closer([](QWidget *box) {
        QTest::keyClick(box->windowHandle(), Qt::Key_F1);
        QTest::keyClick(box->windowHandle(), Qt::Key_O, Ctrl);
        return false;
    });

    win.press(win.list(), Qt::Key_F1, None);

    QCOMPARE(about.count(), 1);
    QCOMPARE(open.count(), 0);
    QCOMPARE(closer.names(), QStringList{QStringLiteral("AboutBox")});
}

QTEST_MAIN(tst_WindowKeys)
#include "tst_windowkeys.moc"

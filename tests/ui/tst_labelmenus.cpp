#include "app/playerwindow.h"
#include "app/playermenus.h"
#include "programnames.h"
#include "support/modalcloser.h"
#include "support/recordingengine.h"
#include "support/userfolders.h"
#include "widgets/menulabel.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

// A menu and where it stood in the window: "fileMenu at 0,21".
QString shownAt(const QString &menu, QPoint pos)
{
    return QStringLiteral("%1 at %2,%3").arg(menu).arg(pos.x()).arg(pos.y());
}

// Runs what pops up modal menus; each is closed once it is shown. Which
// menus they were and where they stood in the window, in order.
QStringList popupsShownBy(const QWidget &window, const std::function<void()> &popUp)
{
    ModalCloser closer;
    popUp();
    QStringList shown;
    for (const ModalCloser::Closed &menu : closer.closed)
        shown.append(shownAt(menu.objectName, window.mapFromGlobal(menu.pos)));
    return shown;
}

} // namespace

class tst_LabelMenus final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nameApplication();
    }
    void init();
    void cleanup();

    void popsUpBelowTheRow_data();
    void popsUpBelowTheRow();
    void followsTheControlsWhereTheyAreNow();
    void sameHeightInTheCompactView();
    void leftAndRightMoveBetweenMenus_data();
    void leftAndRightMoveBetweenMenus();
    void keyboardOpensWithTheFirstItemActive_data();
    void keyboardOpensWithTheFirstItemActive();

private:
    UserFolders m_folders; // made before the first settings store
    std::unique_ptr<RecordingEngine> m_engine;
    std::unique_ptr<PlayerWindow> m_w;
};

void tst_LabelMenus::init()
{
    m_engine = std::make_unique<RecordingEngine>();
    m_w = std::make_unique<PlayerWindow>(*m_engine);
    QVERIFY(m_w->start({}));
    m_w->move(40, 30); // away from the screen's edges, so no menu is pushed back on screen
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

void tst_LabelMenus::cleanup()
{
    m_w.reset();
    m_engine.reset();
}

void tst_LabelMenus::popsUpBelowTheRow_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("atWindowEdge");
    QTest::addColumn<Qt::MouseButton>("button"); // NoButton: the keyboard's way in

    const struct
    {
        const char *label, *menu;
        bool atWindowEdge;
    } labels[] = {{"fileLabel", "fileMenu", true},
                  {"viewLabel", "viewMenu", false},
                  {"playLabel", "playMenu", false},
                  {"helpLabel", "helpMenu", false}};
    const struct
    {
        const char *name;
        Qt::MouseButton button;
    } buttons[] = {{"left", Qt::LeftButton},
                   {"right", Qt::RightButton},
                   {"middle", Qt::MiddleButton},
                   {"keyboard", Qt::NoButton}};
    for (const auto &l : labels) {
        for (const auto &b : buttons) {
            QTest::addRow("%s, %s", l.label, b.name)
                << QString::fromLatin1(l.label) << QString::fromLatin1(l.menu) << l.atWindowEdge << b.button;
        }
    }
}

void tst_LabelMenus::popsUpBelowTheRow()
{
    QFETCH(QString, label);
    QFETCH(QString, menu);
    QFETCH(bool, atWindowEdge);
    QFETCH(Qt::MouseButton, button);

    auto *lbl = m_w->findChild<MenuLabel *>(label);
    QVERIFY(lbl);
    const QStringList shown = popupsShownBy(*m_w, [&] {
        if (button == Qt::NoButton) {
            lbl->press(); // what the keyboard does
        } else {
            QTest::mousePress(lbl, button);
            QTest::mouseRelease(lbl, button);
        }
    });

    // Below the row of labels, at the video area's top.
    const QWidget *video = m_w->controls().videoArea;
    const int x = atWindowEdge ? 0 : lbl->x();
    QCOMPARE(shown, QStringList{shownAt(menu, QPoint(x, video->y()))});
}

void tst_LabelMenus::followsTheControlsWhereTheyAreNow()
{
    // Read at the moment of the pop-up: the video's top and a label's left,
    // wherever they stand now. File stays at the window's edge.
    QWidget *video = m_w->controls().videoArea;
    video->move(video->x(), video->y() + 7);
    const int y = video->y();
    MenuLabel *file = m_w->controls().fileLabel;
    MenuLabel *help = m_w->controls().helpLabel;
    file->move(90, file->y());
    help->move(150, help->y());

    QCOMPARE(popupsShownBy(*m_w, [&] { QTest::mouseClick(file, Qt::LeftButton); }),
             QStringList{shownAt(QStringLiteral("fileMenu"), QPoint(0, y))});
    QCOMPARE(popupsShownBy(*m_w, [&] { QTest::mouseClick(help, Qt::RightButton); }),
             QStringList{shownAt(QStringLiteral("helpMenu"), QPoint(150, y))});
}

void tst_LabelMenus::sameHeightInTheCompactView()
{
    MenuLabel *play = m_w->controls().playLabel;
    const auto popUpPlay = [&] { return popupsShownBy(*m_w, [&] { QTest::mouseClick(play, Qt::LeftButton); }); };
    const QStringList full = popUpPlay();
    QCOMPARE(full.size(), 1);
    m_w->menus().compactAction->trigger();
    QVERIFY(m_w->menus().compactAction->isChecked());
    QCOMPARE(popUpPlay(), full);
}

void tst_LabelMenus::leftAndRightMoveBetweenMenus_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("label");
    // Sent to each menu in turn: R Right, L Left, U Up (from View's first item, round to Zoom).
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("shown"); // the open menu as each key is sent, then the last one
    const auto menus = [](const char *names) { return QString::fromLatin1(names).split(u' '); };

    QTest::newRow("Right along the row and round, past the hidden List")
        << false << "fileLabel" << "RRRR" << menus("fileMenu viewMenu playMenu helpMenu fileMenu");
    QTest::newRow("Left round from File to Help") << false << "fileLabel" << "LL" << menus("fileMenu helpMenu playMenu");
    QTest::newRow("compact view: Right from Help to List and round to File")
        << true << "helpLabel" << "RR" << menus("helpMenu listMenu fileMenu");
    QTest::newRow("compact view: Left from File to List") << true << "fileLabel" << "L" << menus("fileMenu listMenu");
    QTest::newRow("compact view: from List, opened by its own owner")
        << true << "listLabel" << "LR" << menus("listMenu helpMenu listMenu");
    QTest::newRow("Right on a submenu opens it, Left closes it")
        << false << "viewLabel" << "URL" << menus("viewMenu viewMenu zoomMenu viewMenu");
    QTest::newRow("Right in a submenu goes on to the next menu")
        << false << "viewLabel" << "URR" << menus("viewMenu viewMenu zoomMenu playMenu");
    QTest::newRow("Left in a top menu with a submenu item active")
        << false << "viewLabel" << "UL" << menus("viewMenu viewMenu fileMenu");
}

// As in a menu bar: the keys go to the open menu, as the keyboard sends them.
void tst_LabelMenus::leftAndRightMoveBetweenMenus()
{
    QFETCH(bool, compact);
    QFETCH(QString, label);
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);

    if (compact) {
        m_w->menus().compactAction->trigger();
        QVERIFY(m_w->menus().compactAction->isChecked());
    }
    auto *lbl = m_w->findChild<MenuLabel *>(label);
    QVERIFY(lbl);
    qsizetype next = 0;
    ModalCloser closer([&](QWidget *popup) {
        if (next >= keys.size())
            return false;
        const QChar key = keys[next++];
        QTest::keyClick(popup, key == u'R' ? Qt::Key_Right : key == u'L' ? Qt::Key_Left : Qt::Key_Up);
        return true;
    });
    lbl->press();
    QTRY_COMPARE(closer.names(), shown);
    QTest::qWait(50);
    QCOMPARE(closer.names(), shown); // and nothing more opened
}

void tst_LabelMenus::keyboardOpensWithTheFirstItemActive_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<QString>("active"); // the menu's active item as it shows

    QTest::newRow("File by the keyboard") << "fileLabel" << false << "openAction";
    QTest::newRow("Play by the keyboard") << "playLabel" << false << "playAction";
    QTest::newRow("File by the mouse") << "fileLabel" << true << "";
}

void tst_LabelMenus::keyboardOpensWithTheFirstItemActive()
{
    QFETCH(QString, label);
    QFETCH(bool, mouse);
    QFETCH(QString, active);

    auto *lbl = m_w->findChild<MenuLabel *>(label);
    QVERIFY(lbl);
    QStringList seen;
    ModalCloser closer([&](QWidget *popup) {
        const QAction *a = qobject_cast<QMenu *>(popup)->activeAction();
        seen.append(a ? a->objectName() : QString());
        return false;
    });
    if (mouse)
        QTest::mousePress(lbl, Qt::LeftButton);
    else
        lbl->press();
    QCOMPARE(seen, QStringList{active});
    if (mouse)
        QTest::mouseRelease(lbl, Qt::LeftButton);
}

QTEST_MAIN(tst_LabelMenus)
#include "tst_labelmenus.moc"

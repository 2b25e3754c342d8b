#include "app/frmplayer.h"
#include "app/playermenus.h"
#include "programnames.h"
#include "support/modalcloser.h"
#include "support/recordingengine.h"
#include "support/userfolders.h"
#include "ui/menulabel.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

// A menu and where it stood in the window: "mnuFile at 0,21".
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

private:
    UserFolders m_folders; // made before the first settings store
    std::unique_ptr<RecordingEngine> m_engine;
    std::unique_ptr<frmPlayer> m_w;
};

void tst_LabelMenus::init()
{
    m_engine = std::make_unique<RecordingEngine>();
    m_w = std::make_unique<frmPlayer>(*m_engine);
    QVERIFY(m_w->Load({}));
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
    } labels[] = {{"lblFile", "mnuFile", true},
                  {"lblView", "mnuView", false},
                  {"lblPlay", "mnuPlay", false},
                  {"lblHelp", "mnuHelp", false}};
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
    const QWidget *video = m_w->controls().MediaPlayer1;
    const int x = atWindowEdge ? 0 : lbl->x();
    QCOMPARE(shown, QStringList{shownAt(menu, QPoint(x, video->y()))});
}

void tst_LabelMenus::followsTheControlsWhereTheyAreNow()
{
    // Read at the moment of the pop-up: the video's top and a label's left,
    // wherever they stand now. File stays at the window's edge.
    QWidget *video = m_w->controls().MediaPlayer1;
    video->move(video->x(), video->y() + 7);
    const int y = video->y();
    MenuLabel *file = m_w->controls().lblFile;
    MenuLabel *help = m_w->controls().lblHelp;
    file->move(90, file->y());
    help->move(150, help->y());

    QCOMPARE(popupsShownBy(*m_w, [&] { QTest::mouseClick(file, Qt::LeftButton); }),
             QStringList{shownAt(QStringLiteral("mnuFile"), QPoint(0, y))});
    QCOMPARE(popupsShownBy(*m_w, [&] { QTest::mouseClick(help, Qt::RightButton); }),
             QStringList{shownAt(QStringLiteral("mnuHelp"), QPoint(150, y))});
}

void tst_LabelMenus::sameHeightInTheCompactView()
{
    MenuLabel *play = m_w->controls().lblPlay;
    const auto popUpPlay = [&] { return popupsShownBy(*m_w, [&] { QTest::mouseClick(play, Qt::LeftButton); }); };
    const QStringList full = popUpPlay();
    QCOMPARE(full.size(), 1);
    m_w->menus().itmCompact->trigger();
    QVERIFY(m_w->menus().itmCompact->isChecked());
    QCOMPARE(popUpPlay(), full);
}

QTEST_MAIN(tst_LabelMenus)
#include "tst_labelmenus.moc"

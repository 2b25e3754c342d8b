// Where the window opens, how large, and what it stores, on a real X display
// with a window manager: stored sizes and places that once gave a window
// nobody could see or one that grew at each start, full screen stored as the
// geometry before it, and the compact view left for the stored size.
#include "viewsfixture.h"

#include "userfolders.h"
#include "window/presentationstate.h"

#include <QScreen>

#include <memory>

namespace sk = settingskeys;

namespace {

struct StoredSize
{
    double width, height, left, top;
};

} // namespace

Q_DECLARE_METATYPE(StoredSize)

namespace {

bool storeSize(const StoredSize &s)
{
    SettingsStore store;
    store.writeNumber(sk::size, sk::width, s.width);
    store.writeNumber(sk::size, sk::height, s.height);
    store.writeNumber(sk::size, sk::left, s.left);
    store.writeNumber(sk::size, sk::top, s.top);
    return store.sync();
}

StoredSize storedSize()
{
    SettingsStore store;
    return {store.readNumber(sk::size, sk::width, -1), store.readNumber(sk::size, sk::height, -1),
            store.readNumber(sk::size, sk::left, -1), store.readNumber(sk::size, sk::top, -1)};
}

QString describe(const StoredSize &s)
{
    return QStringLiteral("W=%1 H=%2 Left=%3 Top=%4").arg(s.width).arg(s.height).arg(s.left).arg(s.top);
}

bool framed(const Player &p)
{
    return !windowgeometry::frameMargins(p.w).isNull();
}

// Started, framed, shown and quiet.
bool settled(Player &p)
{
    if (!p.started || !QTest::qWaitForWindowExposed(&p.w) || !QTest::qWaitFor([&] { return framed(p); }, 5000))
        return false;
    QTest::qWait(300);
    return true;
}

QRect screenArea(const Player &p)
{
    return p.w.screen()->availableGeometry();
}

} // namespace

class tst_PlacementWm final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init();
    void cleanup() { m_folders.reset(); }

    void anyStoredSizeGivesAUsableWindow_data();
    void anyStoredSizeGivesAUsableWindow();
    void storedPlaceOffTheScreenIsBroughtOnIt_data();
    void storedPlaceOffTheScreenIsBroughtOnIt();
    void restartsKeepTheStoredGeometry_data();
    void restartsKeepTheStoredGeometry();
    void quittingInFullScreenStoresTheGeometryBefore();
    void startInTheCompactViewThenLeaveGivesTheStoredSize();

private:
    std::unique_ptr<UserFolders> m_folders;
};

void tst_PlacementWm::init()
{
    m_folders = std::make_unique<UserFolders>();
    QVERIFY(storeSettings(musicPaths(3)));
}

void tst_PlacementWm::anyStoredSizeGivesAUsableWindow_data()
{
    QTest::addColumn<StoredSize>("stored");
    QTest::newRow("W=0") << StoredSize{0, 5355, 4980, 3090};
    QTest::newRow("H=0") << StoredSize{7785, 0, 4980, 3090};
    QTest::newRow("H=-100") << StoredSize{7785, -100, 4980, 3090};
    QTest::newRow("H=375, the frame's height") << StoredSize{7785, 375, 4980, 3090};
    QTest::newRow("W=30") << StoredSize{30, 5355, 4980, 3090};
}

// A size at or below the frame's gives a window that is shown, at least
// the size that shows its controls, and a later end stores a usable size.
void tst_PlacementWm::anyStoredSizeGivesAUsableWindow()
{
    QFETCH(StoredSize, stored);
    QVERIFY(storeSize(stored));
    {
        Player p;
        QVERIFY(p.started);
        QVERIFY2(QTest::qWaitForWindowExposed(&p.w), qPrintable(describe(stored)));
        // The least that shows the controls: 3600 x 1950 twips outside.
        QTRY_VERIFY(p.w.frameGeometry().width() >= 240 && p.w.frameGeometry().height() >= 130);
        QVERIFY(p.w.width() > 0 && p.w.height() > 0);
        QVERIFY(screenArea(p).intersects(p.w.frameGeometry()));
        p.w.close();
    }
    const StoredSize saved = storedSize();
    QVERIFY2(saved.width >= 3600 && saved.height >= 1950, qPrintable(describe(saved)));
}

void tst_PlacementWm::storedPlaceOffTheScreenIsBroughtOnIt_data()
{
    QTest::addColumn<StoredSize>("stored");
    QTest::newRow("Top=99999, far below") << StoredSize{7785, 5355, 4980, 99999};
    QTest::newRow("Left=99999, far right") << StoredSize{7785, 5355, 99999, 3090};
    QTest::newRow("far above and left") << StoredSize{7785, 5355, -99999, -99999};
    QTest::newRow("half below the bottom") << StoredSize{7785, 5355, 4980, 1024 * 15 - 2000};
}

// A window that fits on the screen is placed wholly on it.
void tst_PlacementWm::storedPlaceOffTheScreenIsBroughtOnIt()
{
    QFETCH(StoredSize, stored);
    QVERIFY(storeSize(stored));
    Player p;
    QVERIFY(settled(p));
    const QRect frame = p.w.frameGeometry();
    QVERIFY2(screenArea(p).contains(frame),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width())
                            .arg(frame.height())));
    QCOMPARE_TWIPS(p.outerWidth(), stored.width);
    QCOMPARE_TWIPS(p.outerHeight(), stored.height);
}

void tst_PlacementWm::restartsKeepTheStoredGeometry_data()
{
    QTest::addColumn<StoredSize>("stored");
    QTest::newRow("the default place") << StoredSize{7785, 5355, 4980, 3090};
    QTest::newRow("title bar above the screen") << StoredSize{7785, 5355, 4980, -450};
    QTest::newRow("at the top-left corner") << StoredSize{7785, 5355, 0, 0};
}

// Three starts and ends in a row store the same outer size and place as the first end.
void tst_PlacementWm::restartsKeepTheStoredGeometry()
{
    QFETCH(StoredSize, stored);
    QVERIFY(storeSize(stored));
    QList<StoredSize> ends;
    for (int run = 0; run < 3; ++run) {
        Player p;
        QVERIFY(settled(p));
        p.w.close();
        ends.append(storedSize());
    }
    QCOMPARE_TWIPS(ends[0].width, stored.width);
    QCOMPARE_TWIPS(ends[0].height, stored.height);
    for (const StoredSize &end : ends) {
        QVERIFY2(nearTwips(end.width, ends[0].width) && nearTwips(end.height, ends[0].height) &&
                     end.left == ends[0].left && end.top == ends[0].top,
                 qPrintable(describe(end) + QStringLiteral(" after ") + describe(ends[0])));
    }
}

void tst_PlacementWm::quittingInFullScreenStoresTheGeometryBefore()
{
    QVERIFY(storeSize({7785, 5355, 4980, 3090}));
    {
        Player p;
        QVERIFY(settled(p));
        p.w.presentation().setFullScreen(true);
        QTRY_VERIFY(p.w.isFullScreen() && p.w.width() == p.w.screen()->geometry().width());
        QTest::qWait(200);
        p.w.close();
    }
    const StoredSize saved = storedSize();
    QVERIFY2(nearTwips(saved.width, 7785) && nearTwips(saved.height, 5355) && nearTwips(saved.left, 4980) &&
                 nearTwips(saved.top, 3090),
             qPrintable(describe(saved)));
}

void tst_PlacementWm::startInTheCompactViewThenLeaveGivesTheStoredSize()
{
    QVERIFY(storeSettings(musicPaths(3), true));
    Player p;
    QVERIFY(settled(p));
    QVERIFY(p.w.menus().compactAction->isChecked());
    p.w.menus().compactAction->trigger();
    QTRY_VERIFY(nearTwips(p.outerWidth(), sk::defaultWidth) && nearTwips(p.outerHeight(), sk::defaultHeight));
}

QTEST_MAIN(tst_PlacementWm)
#include "tst_placement_wm.moc"

// The views on a real X display with a window manager, so the window has a
// frame and its outer size differs from its client size.
#include "viewsfixture.h"

#include "video/videoarea.h"

#include <QImage>
#include <QSet>

#include "userfolders.h"

#include <QProcess>
#include <QScreen>

#include <memory>

namespace {

// The layout the formulas give for the window's outer size now, in the full view.
QString fullViewMismatch(const Player &p)
{
    const double W = p.outerWidth(), H = p.outerHeight();
    const TwipsRect video = twipsOf(p.c().videoArea);
    const TwipsRect list = twipsOf(p.c().playlistView);
    const TwipsRect add = twipsOf(p.c().addButton);
    const std::pair<const char *, std::pair<double, double>> checks[] = {
        {"video width", {video.width, W - W / 4.5}},
        {"video height", {video.height, H - 800}},
        {"video top", {video.top, 250}},
        {"backdrop height", {twipsOf(p.c().backdrop).height, H - 1500}},
        {"row top", {twipsOf(p.c().nextButton).top, H - 900}},
        {"button width", {twipsOf(p.c().nextButton).width, video.width / 7}},
        {"list left", {list.left, video.width + 50}},
        {"list width", {list.width, W - video.width - 150}},
        {"list height", {list.height, video.height - 570}},
        {"add top", {add.top, H - (add.height + 787)}},
        {"List label left", {twipsOf(p.c().listLabel).left, W - 550}},
    };
    for (const auto &[what, values] : checks) {
        if (!nearTwips(values.first, values.second))
            return QStringLiteral("%1 is %2, expected %3 (outer %4 x %5)")
                .arg(QLatin1StringView(what))
                .arg(values.first)
                .arg(values.second)
                .arg(W)
                .arg(H);
    }
    return {};
}

bool framed(const Player &p)
{
    return !windowgeometry::frameMargins(p.w).isNull();
}

// Where a screenshot for a person to look at goes.
QString screenshotFile(const char *name)
{
    return QStringLiteral("/tmp/ondavia-%1.png").arg(QLatin1StringView(name));
}

// Saves what the screen shows in area; false when it could not. The file of
// an earlier run goes first, so it cannot pass for this run's.
bool saveScreenshot(const Player &p, const QRect &area, const QString &file)
{
    QFile::remove(file);
    return p.w.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
}

// The window's _NET_WM_STATE as the window manager set it.
QByteArray netWmState(const QWidget &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput();
}

// The colours a picture of the window's frame shows inside a widget's rect.
QSet<QRgb> coloursIn(const QImage &picture, const Player &p, const QWidget *widget, const QRect &rect)
{
    const QPoint origin = widget->mapToGlobal(rect.topLeft()) - p.w.frameGeometry().topLeft();
    QSet<QRgb> colours;
    const QRect area = QRect(origin, rect.size()).intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(picture.pixel(x, y) & 0xffffff);
    }
    return colours;
}

QRgb rgb(const QColor &c) { return c.rgb() & 0xffffff; }

} // namespace

class tst_ViewsWm final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init();
    void cleanup() { m_folders.reset(); }

    void resizedWindowIsLaidOutFromItsOuterSize();
    void compactWindowTakesTheVideoAreasOuterSize();
    void maximisedWindowInAndOutOfCompactView();
    void compactViewFromMaximisedStaysOnScreenAndKeepsTheNormalSize();
    void alwaysOnTopTwiceKeepsThePlace();
    void alwaysOnTopWhileMaximisedKeepsTheNormalSize();
    void tinyWindowKeepsEveryControlUsable_data();
    void tinyWindowKeepsEveryControlUsable();
    void screenshots();

private:
    // A started window, framed by the window manager and at its start size.
    std::unique_ptr<Player> startFramed();

    std::unique_ptr<UserFolders> m_folders;
};

void tst_ViewsWm::init()
{
    m_folders = std::make_unique<UserFolders>();
    QVERIFY(storeSettings(musicPaths(4)));
}

std::unique_ptr<Player> tst_ViewsWm::startFramed()
{
    auto p = std::make_unique<Player>();
    if (!QTest::qWaitFor([&] { return framed(*p) && nearTwips(p->outerWidth(), 7785) && nearTwips(p->outerHeight(), 5355); },
                         10000))
        return nullptr;
    return p;
}

void tst_ViewsWm::resizedWindowIsLaidOutFromItsOuterSize()
{
    auto p = startFramed();
    QVERIFY2(p, "the window manager did not frame the window at its start size");
    QVERIFY(p->w.frameGeometry().height() > p->w.height());
    QCOMPARE(fullViewMismatch(*p), QString());

    for (const QSize client : {QSize(700, 520), QSize(420, 300), QSize(900, 640)}) {
        p->w.resize(client);
        QTRY_COMPARE(p->w.size(), client);
        QTRY_COMPARE(fullViewMismatch(*p), QString());
    }
    p->w.showMaximized();
    QTRY_VERIFY(p->w.isMaximized());
    QTRY_VERIFY(p->w.width() > 900);
    QTRY_COMPARE(fullViewMismatch(*p), QString());
}

void tst_ViewsWm::compactWindowTakesTheVideoAreasOuterSize()
{
    auto p = startFramed();
    QVERIFY(p);
    const double fullWidth = p->outerWidth(), fullHeight = p->outerHeight();
    const TwipsRect video = twipsOf(p->c().videoArea);

    p->w.menus().compactAction->trigger();
    // The outer size, frame included, is what the video area measured.
    QTRY_VERIFY(nearTwips(p->outerWidth(), video.width) && nearTwips(p->outerHeight(), video.height));
    QTest::qWait(200);
    QVERIFY(nearTwips(p->outerWidth(), video.width) && nearTwips(p->outerHeight(), video.height));
    QVERIFY(p->w.height() < p->w.frameGeometry().height());
    const TwipsRect compactVideo = twipsOf(p->c().videoArea);
    QVERIFY(nearTwips(compactVideo.width, p->outerWidth()));
    QVERIFY(nearTwips(compactVideo.height, p->outerHeight() - 300));

    p->w.menus().compactAction->trigger();
    QTRY_VERIFY(nearTwips(p->outerWidth(), fullWidth) && nearTwips(p->outerHeight(), fullHeight));
    QTRY_COMPARE(fullViewMismatch(*p), QString());
}

void tst_ViewsWm::maximisedWindowInAndOutOfCompactView()
{
    auto p = startFramed();
    QVERIFY(p);
    p->w.showMaximized();
    QTRY_VERIFY(p->w.isMaximized() && p->w.width() > 900);
    QTRY_COMPARE(fullViewMismatch(*p), QString());
    // The client size: the frame's borders and the window's place may reach Qt a moment late.
    const QSize maximised = p->w.size();
    const TwipsRect video = twipsOf(p->c().videoArea);

    p->w.menus().compactAction->trigger();
    QTRY_VERIFY(!p->w.isMaximized());
    QTRY_VERIFY(nearTwips(p->outerWidth(), video.width) && nearTwips(p->outerHeight(), video.height));
    QTest::qWait(200);
    QVERIFY(nearTwips(p->outerWidth(), video.width) && nearTwips(p->outerHeight(), video.height));

    p->w.menus().compactAction->trigger();
    QTRY_VERIFY(p->w.isMaximized());
    QTRY_COMPARE(p->w.size(), maximised);
    QTRY_COMPARE(fullViewMismatch(*p), QString());
}

// The compact window of a maximised one stands wholly on the screen; back in the full view, un-maximising gives
// the normal size again.
void tst_ViewsWm::compactViewFromMaximisedStaysOnScreenAndKeepsTheNormalSize()
{
    auto p = startFramed();
    QVERIFY(p);
    const QRect normal = p->w.frameGeometry();
    p->w.showMaximized();
    QTRY_VERIFY(p->w.isMaximized() && p->w.width() > 900);

    p->w.menus().compactAction->trigger();
    QTRY_VERIFY(!p->w.isMaximized());
    QTest::qWait(300);
    const QRect screen = p->w.screen()->availableGeometry();
    QVERIFY2(screen.contains(p->w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(p->w.frameGeometry().x())
                                                                  .arg(p->w.frameGeometry().y())
                                                                  .arg(p->w.frameGeometry().width())
                                                                  .arg(p->w.frameGeometry().height())));

    p->w.menus().compactAction->trigger();
    QTRY_VERIFY(p->w.isMaximized());
    QTest::qWait(300);
    p->w.showNormal();
    QTRY_VERIFY(!p->w.isMaximized());
    QTRY_COMPARE(p->w.frameGeometry().size(), normal.size());
}

void tst_ViewsWm::alwaysOnTopTwiceKeepsThePlace()
{
    auto p = startFramed();
    QVERIFY(p);
    const QRect frame = p->w.frameGeometry();
    p->w.menus().onTopAction->trigger();
    QTRY_VERIFY(p->w.isVisible() && framed(*p));
    QTRY_COMPARE(p->w.frameGeometry(), frame);
    p->w.menus().onTopAction->trigger();
    QTRY_VERIFY(p->w.isVisible() && framed(*p));
    QTRY_COMPARE(p->w.frameGeometry(), frame);
    QVERIFY(!p->w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A maximised window stays maximised.
    p->w.showMaximized();
    QTRY_VERIFY(p->w.isMaximized() && p->w.width() > 900);
    const QSize maximised = p->w.size();
    p->w.menus().onTopAction->trigger();
    p->w.menus().onTopAction->trigger();
    QTRY_VERIFY(p->w.isVisible() && framed(*p));
    QTest::qWait(200);
    QVERIFY(p->w.isMaximized());
    QCOMPARE(p->w.size(), maximised);
}

// The window manager keeps the window above the others, and un-maximising
// gives back the size the window had before it was maximised.
void tst_ViewsWm::alwaysOnTopWhileMaximisedKeepsTheNormalSize()
{
    auto p = startFramed();
    QVERIFY(p);
    const QRect normal = p->w.frameGeometry();
    p->w.showMaximized();
    QTRY_VERIFY(p->w.isMaximized() && p->w.width() > 900);
    p->w.menus().onTopAction->trigger();
    QTRY_VERIFY(netWmState(p->w).contains("_NET_WM_STATE_ABOVE"));
    QVERIFY(p->w.isMaximized());
    p->w.showNormal();
    QTRY_VERIFY(!p->w.isMaximized());
    QTRY_COMPARE(p->w.frameGeometry().size(), normal.size());
    QVERIFY(netWmState(p->w).contains("_NET_WM_STATE_ABOVE"));
}

void tst_ViewsWm::tinyWindowKeepsEveryControlUsable_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("full view") << false;
    QTest::newRow("compact view") << true;
}

// Made as small as the user can drag it, the window keeps its controls apart.
void tst_ViewsWm::tinyWindowKeepsEveryControlUsable()
{
    QFETCH(bool, compact);
    auto p = startFramed();
    QVERIFY(p);
    if (compact)
        p->w.menus().compactAction->trigger();
    p->w.resize(100, 50);
    QTest::qWait(300);
    const PlayerControls &c = p->c();
    QList<QWidget *> shown{c.fileLabel, c.viewLabel, c.playLabel, c.helpLabel};
    if (compact)
        shown.append(c.listLabel);
    else
        shown += QList<QWidget *>{c.previousButton, c.playButton, c.pauseButton, c.stopButton, c.nextButton, c.openButton,
                                  c.muteButton, c.playlistView, c.addButton, c.removeButton};
    for (QWidget *a : shown) {
        QVERIFY2(p->w.rect().contains(a->geometry()), qPrintable(a->objectName()));
        for (QWidget *b : shown) {
            if (a != b)
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + QLatin1String(" over ") + b->objectName()));
        }
    }
}

void tst_ViewsWm::screenshots()
{
    auto p = startFramed();
    QVERIFY(p);
    QTest::qWait(300);
    const QString full = screenshotFile("views-full");
    QVERIFY(saveScreenshot(*p, p->w.frameGeometry(), full));
    // What the picture shows: the black video area and the list's rows, the
    // selected first entry highlighted, the others text on the list's
    // ground, nothing below the last.
    const QImage picture(full);
    QCOMPARE(picture.size(), p->w.frameGeometry().size());
    const VideoArea *video = p->c().videoArea;
    const auto videoMiddle = [video] { return QRect(video->videoRect().center() - QPoint(20, 20), QSize(40, 40)); };
    QCOMPARE(coloursIn(picture, *p, video, videoMiddle()), QSet<QRgb>{0x000000});
    const PlaylistView *list = p->c().playlistView;
    const QPalette &palette = list->palette();
    const auto rowColours = [&](int row) {
        return coloursIn(picture, *p, list->viewport(), list->visualRect(p->w.playlist().index(row)));
    };
    QVERIFY(rowColours(0).contains(rgb(palette.color(QPalette::Active, QPalette::Highlight))) ||
            rowColours(0).contains(rgb(palette.color(QPalette::Inactive, QPalette::Highlight))));
    for (int row = 1; row < 4; ++row) {
        QVERIFY2(rowColours(row).contains(rgb(palette.color(QPalette::Base))) && rowColours(row).size() > 2,
                 qPrintable(QStringLiteral("row %1 shows %2 colours").arg(row).arg(rowColours(row).size())));
    }
    const QRect lastRow = list->visualRect(p->w.playlist().index(3));
    // Inside the frame the list draws round itself while it has the focus.
    const int frame = PlaylistView::kFocusFrameWidth;
    const QRect below(lastRow.left() + frame, lastRow.bottom() + 5, lastRow.width() - 2 * frame, 10);
    QCOMPARE(coloursIn(picture, *p, list->viewport(), below), QSet<QRgb>{rgb(palette.color(QPalette::Base))});

    p->w.menus().compactAction->trigger();
    QTest::qWait(300);
    const QString compact = screenshotFile("views-compact");
    QVERIFY(saveScreenshot(*p, p->w.frameGeometry(), compact));
    // The compact view: a smaller picture, the video in it still black.
    const QImage compactPicture(compact);
    QVERIFY(compactPicture.height() < picture.height());
    QCOMPARE(coloursIn(compactPicture, *p, video, videoMiddle()), QSet<QRgb>{0x000000});
    // The files menu, popped up from "List".
    const QString menu = screenshotFile("views-files-menu");
    bool menuSaved = false;
    const QStringList shown = p->popUpList([&](QMenu &m) {
        QTest::qWait(300);
        menuSaved = saveScreenshot(*p, p->w.frameGeometry().united(m.geometry()).adjusted(-10, -10, 10, 10), menu);
    });
    QCOMPARE(shown.size(), 3 + 4);
    QVERIFY(menuSaved);
    qInfo("Screenshots: %s %s %s", qPrintable(full), qPrintable(compact), qPrintable(menu));
    QVERIFY(QFile::exists(full) && QFile::exists(compact) && QFile::exists(menu));
}

QTEST_MAIN(tst_ViewsWm)
#include "tst_views_wm.moc"

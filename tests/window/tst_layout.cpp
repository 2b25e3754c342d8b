#include "viewsfixture.h"

#include "userfolders.h"

#include <memory>

class tst_Layout final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void defaultSize();
    void placesEveryControlForTheWindowSize_data();
    void placesEveryControlForTheWindowSize();
    void lowWindowSkipsNegativeSizes_data();
    void lowWindowSkipsNegativeSizes();
    void narrowWindowGivesNegativeListLabelLeft();
    void compactLayout();
    void transportRowStaysAboveVideo();

private:
    std::unique_ptr<UserFolders> m_folders;
};

void tst_Layout::defaultSize()
{
    Player p;
    QVERIFY(p.started);
    QCOMPARE(p.outerWidth(), 7785.0);
    QCOMPARE(p.outerHeight(), 5355.0);
}

namespace {

// Where the full view puts its controls, in pixels of the client area.
struct Places
{
    QRect video, backdrop, list, add, remove;
    QList<int> rowLefts; // the transport row, left to right
    int rowTop, rowWidth;
    int listLabelLeft;
};

} // namespace

Q_DECLARE_METATYPE(Places)

void tst_Layout::placesEveryControlForTheWindowSize_data()
{
    QTest::addColumn<double>("W"); // outer size, twips
    QTest::addColumn<double>("H");
    QTest::addColumn<Places>("places");
    // Measured once and checked by hand against the layout's rules; the
    // buttons' heights (28 and 19 px) are their design heights.
    QTest::newRow("default size") << 7785.0 << 5355.0
        << Places{{0, 17, 404, 304}, {0, 17, 404, 257}, {407, 17, 105, 266}, {408, 286, 103, 19},
                  {408, 305, 103, 19}, {0, 58, 116, 174, 232, 290, 348}, 297, 58, 482};
    QTest::newRow("larger") << 10005.0 << 7005.0
        << Places{{0, 17, 519, 414}, {0, 17, 519, 367}, {522, 17, 138, 376}, {523, 396, 136, 19},
                  {523, 415, 136, 19}, {0, 74, 148, 222, 296, 370, 444}, 407, 74, 630};
    QTest::newRow("small") << 4500.0 << 2250.0
        << Places{{0, 17, 233, 97}, {0, 17, 233, 50}, {236, 17, 57, 59}, {237, 79, 55, 19},
                  {237, 98, 55, 19}, {0, 33, 66, 99, 132, 165, 198}, 90, 33, 263};
    // No whole number of pixels: each step builds on what the control took.
    QTest::newRow("between pixels") << 15020.0 << 10510.0
        << Places{{0, 17, 779, 648}, {0, 17, 779, 601}, {782, 17, 212, 610}, {783, 630, 210, 19},
                  {783, 649, 210, 19}, {0, 111, 222, 333, 444, 555, 666}, 641, 111, 964};
}

void tst_Layout::placesEveryControlForTheWindowSize()
{
    QFETCH(double, W);
    QFETCH(double, H);
    QFETCH(Places, places);
    Player p;
    QVERIFY(p.started);
    p.setOuterSize(W, H);
    QCOMPARE(p.c().videoArea->geometry(), places.video);
    QCOMPARE(p.c().backdrop->geometry(), places.backdrop);
    QCOMPARE(p.c().playlistView->geometry(), places.list);
    QCOMPARE(p.c().addButton->geometry(), places.add);
    QCOMPARE(p.c().removeButton->geometry(), places.remove);
    QCOMPARE(p.c().listLabel->x(), places.listLabelLeft);
    QList<int> lefts;
    for (QWidget *b : transportRow(p.c())) {
        lefts.append(b->x());
        QCOMPARE(b->y(), places.rowTop);
        QCOMPARE(b->width(), places.rowWidth);
        QCOMPARE(b->height(), 28);
    }
    QCOMPARE(lefts, places.rowLefts);
}

void tst_Layout::lowWindowSkipsNegativeSizes_data()
{
    QTest::addColumn<double>("H");
    QTest::addColumn<double>("addTop"); // H - (290 + 787): negative when the window is low enough
    QTest::newRow("lower than the backdrop needs") << 1200.0 << 123.0;
    QTest::newRow("lower than the video area needs") << 600.0 << -477.0;
}

void tst_Layout::lowWindowSkipsNegativeSizes()
{
    QFETCH(double, H);
    QFETCH(double, addTop);
    Player p;
    const TwipsRect before = twipsOf(p.c().backdrop);
    const TwipsRect videoBefore = twipsOf(p.c().videoArea);
    const TwipsRect listBefore = twipsOf(p.c().playlistView);
    p.w.setMinimumSize(0, 0); // the layout below the window's minimum size
    p.setOuterSize(7785, H);
    QCOMPARE(p.outerHeight(), H);

    // The backdrop cannot take H - 1500 and keeps its height; its width is still set.
    QCOMPARE(twipsOf(p.c().backdrop).height, before.height);
    QCOMPARE_TWIPS(twipsOf(p.c().backdrop).width, 7785 - 7785 / 4.5);
    const TwipsRect video = twipsOf(p.c().videoArea);
    if (H - 800 >= 0)
        QCOMPARE_TWIPS(video.height, H - 800);
    else
        QCOMPARE(video.height, videoBefore.height);
    // The list follows the height the video area reports, unless that is too small.
    const double listHeight = video.height - 570;
    QCOMPARE_TWIPS(twipsOf(p.c().playlistView).height, listHeight >= 0 ? listHeight : listBefore.height);
    // Negative tops are applied.
    QCOMPARE_TWIPS(twipsOf(p.c().stopButton).top, H - 900);
    const TwipsRect add = twipsOf(p.c().addButton);
    QCOMPARE_TWIPS(add.top, H - (add.height + 787));
    QCOMPARE_TWIPS(add.top, addTop);
    // The steps after a skipped one still ran.
    QCOMPARE_TWIPS(twipsOf(p.c().removeButton).top, add.top + add.height);
    QCOMPARE_TWIPS(twipsOf(p.c().muteButton).left, 6 * twipsOf(p.c().previousButton).width);
}

void tst_Layout::narrowWindowGivesNegativeListLabelLeft()
{
    Player p;
    const TwipsRect listBefore = twipsOf(p.c().playlistView);
    const TwipsRect addBefore = twipsOf(p.c().addButton);
    p.w.setMinimumSize(0, 0); // the layout below the window's minimum size
    p.setOuterSize(450, 5355);
    QCOMPARE(p.outerWidth(), 450.0);
    QCOMPARE_TWIPS(twipsOf(p.c().listLabel).left, 450 - 550);
    QVERIFY(p.c().listLabel->x() < 0);
    // 450 - 7/9 of 450 - 150 is negative: the list and its buttons keep their widths.
    const TwipsRect video = twipsOf(p.c().videoArea);
    QCOMPARE_TWIPS(video.width, 350);
    QCOMPARE(twipsOf(p.c().playlistView).width, listBefore.width);
    QCOMPARE_TWIPS(twipsOf(p.c().playlistView).left, video.width + 50);
    QCOMPARE_TWIPS(twipsOf(p.c().addButton).width, listBefore.width - 30);
    QCOMPARE(twipsOf(p.c().addButton).height, addBefore.height);
}

void tst_Layout::compactLayout()
{
    Player p;
    p.w.menus().compactAction->trigger();
    // The window took the video area's size: 7/9 of 7785 and 5355 - 800, in whole pixels.
    const double W = p.outerWidth(), H = p.outerHeight();
    QCOMPARE_TWIPS(W, 7785 - 7785 / 4.5);
    QCOMPARE_TWIPS(H, 5355 - 800);
    const TwipsRect back = twipsOf(p.c().backdrop);
    const TwipsRect video = twipsOf(p.c().videoArea);
    QCOMPARE_TWIPS(back.width, W);
    QCOMPARE_TWIPS(back.height, H - 1000);
    QCOMPARE_TWIPS(video.width, W);
    QCOMPARE_TWIPS(video.height, H - 300);
    // Tops and lefts stay where the full view put them.
    QCOMPARE_TWIPS(back.left, 0);
    QCOMPARE_TWIPS(back.top, 255);
    QCOMPARE_TWIPS(video.left, 0);
    QCOMPARE_TWIPS(video.top, 250);
    QCOMPARE_TWIPS(twipsOf(p.c().listLabel).left, W - 550);

    // The hidden controls are not placed: a new size leaves them where they were.
    const TwipsRect list = twipsOf(p.c().playlistView);
    p.setOuterSize(9000, 6000);
    QCOMPARE_TWIPS(twipsOf(p.c().videoArea).width, 9000);
    QCOMPARE_TWIPS(twipsOf(p.c().videoArea).height, 5700);
    QCOMPARE_TWIPS(twipsOf(p.c().backdrop).height, 5000);
    QCOMPARE(twipsOf(p.c().playlistView).left, list.left);
    QCOMPARE(twipsOf(p.c().playlistView).width, list.width);
    // A compact window lower than 1000 twips keeps the backdrop's height.
    p.setOuterSize(3000, 900);
    QCOMPARE_TWIPS(twipsOf(p.c().backdrop).height, 5000);
    QCOMPARE_TWIPS(twipsOf(p.c().videoArea).height, 600);
}

void tst_Layout::transportRowStaysAboveVideo()
{
    Player p;
    QWidget *video = p.c().videoArea;
    p.setOuterSize(8000, 6000);
    const QPoint overlap = p.c().playButton->geometry().center();
    QVERIFY(video->geometry().contains(overlap));
    QCOMPARE(p.w.childAt(overlap), p.c().playButton);
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"

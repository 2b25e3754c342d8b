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
    void rowAndListFollowWhatControlsReport();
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
    const double W = 7785, H = 5355;
    for (QWidget *b : transportRow(p.c()))
        QCOMPARE_TWIPS(twipsOf(b).top, H - 900);
    const TwipsRect back = twipsOf(p.c().PicBackGround);
    QCOMPARE_TWIPS(back.left, 0);
    QCOMPARE_TWIPS(back.top, 255);
    QCOMPARE_TWIPS(back.width, W - W / 4.5);
    QCOMPARE_TWIPS(back.height, H - 1500);
    const TwipsRect video = twipsOf(p.c().MediaPlayer1);
    QCOMPARE_TWIPS(video.left, 0);
    QCOMPARE_TWIPS(video.top, 250);
    QCOMPARE_TWIPS(video.width, W - W / 4.5);
    QCOMPARE_TWIPS(video.height, H - 800);
    QCOMPARE_TWIPS(twipsOf(p.c().lblList).left, W - 550);
    // Seven ninths of the width.
    QCOMPARE_TWIPS(video.width, W * 7 / 9);
}

void tst_Layout::rowAndListFollowWhatControlsReport()
{
    // Sizes that are no whole number of pixels: each later step must build
    // on the value the control took, not on the formula's.
    Player p;
    for (const auto &[W, H] : {std::pair{7785.0, 5355.0}, std::pair{10007.0, 7003.0}, std::pair{4000.0, 2000.0}}) {
        p.setOuterSize(W, H);
        const TwipsRect video = twipsOf(p.c().MediaPlayer1);
        const auto row = transportRow(p.c());
        QCOMPARE(twipsOf(row[0]).left, 0.0);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE_TWIPS(twipsOf(row[i]).width, video.width / 7);
            if (i > 0)
                QCOMPARE_TWIPS(twipsOf(row[i]).left, twipsOf(row[i - 1]).left + twipsOf(row[i - 1]).width);
        }
        // The row ends where the video area ends, give or take a pixel a button.
        QVERIFY(std::abs(twipsOf(row[6]).left + twipsOf(row[6]).width - video.width) <= 7 * onePixel);

        const TwipsRect list = twipsOf(p.c().List1);
        QCOMPARE_TWIPS(list.top, video.top);
        QCOMPARE_TWIPS(list.left, video.width + 50);
        QCOMPARE_TWIPS(list.width, W - video.width - 150);
        QCOMPARE_TWIPS(list.height, video.height - 570);
        const TwipsRect add = twipsOf(p.c().cmdAdd);
        const TwipsRect remove = twipsOf(p.c().cmdRemove);
        QCOMPARE_TWIPS(add.left, list.left + 10);
        QCOMPARE_TWIPS(remove.left, list.left + 10);
        QCOMPARE_TWIPS(add.top, H - (add.height + 787));
        QCOMPARE_TWIPS(add.width, list.width - 30);
        QCOMPARE_TWIPS(remove.top, add.top + add.height);
        QCOMPARE_TWIPS(remove.width, list.width - 30);
        // The buttons keep their design heights.
        QCOMPARE_TWIPS(add.height, 290);
        QCOMPARE_TWIPS(twipsOf(row[3]).height, 420);
    }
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
    const TwipsRect before = twipsOf(p.c().PicBackGround);
    const TwipsRect videoBefore = twipsOf(p.c().MediaPlayer1);
    const TwipsRect listBefore = twipsOf(p.c().List1);
    p.w.setMinimumSize(0, 0); // the layout below the window's minimum size
    p.setOuterSize(7785, H);
    QCOMPARE(p.outerHeight(), H);

    // The backdrop cannot take H - 1500 and keeps its height; its width is still set.
    QCOMPARE(twipsOf(p.c().PicBackGround).height, before.height);
    QCOMPARE_TWIPS(twipsOf(p.c().PicBackGround).width, 7785 - 7785 / 4.5);
    const TwipsRect video = twipsOf(p.c().MediaPlayer1);
    if (H - 800 >= 0)
        QCOMPARE_TWIPS(video.height, H - 800);
    else
        QCOMPARE(video.height, videoBefore.height);
    // The list follows the height the video area reports, unless that is too small.
    const double listHeight = video.height - 570;
    QCOMPARE_TWIPS(twipsOf(p.c().List1).height, listHeight >= 0 ? listHeight : listBefore.height);
    // Negative tops are applied.
    QCOMPARE_TWIPS(twipsOf(p.c().cmdStop).top, H - 900);
    const TwipsRect add = twipsOf(p.c().cmdAdd);
    QCOMPARE_TWIPS(add.top, H - (add.height + 787));
    QCOMPARE_TWIPS(add.top, addTop);
    // The steps after a skipped one still ran.
    QCOMPARE_TWIPS(twipsOf(p.c().cmdRemove).top, add.top + add.height);
    QCOMPARE_TWIPS(twipsOf(p.c().cmdMute).left, 6 * twipsOf(p.c().cmdPrev).width);
}

void tst_Layout::narrowWindowGivesNegativeListLabelLeft()
{
    Player p;
    const TwipsRect listBefore = twipsOf(p.c().List1);
    const TwipsRect addBefore = twipsOf(p.c().cmdAdd);
    p.w.setMinimumSize(0, 0); // the layout below the window's minimum size
    p.setOuterSize(450, 5355);
    QCOMPARE(p.outerWidth(), 450.0);
    QCOMPARE_TWIPS(twipsOf(p.c().lblList).left, 450 - 550);
    QVERIFY(p.c().lblList->x() < 0);
    // 450 - 7/9 of 450 - 150 is negative: the list and its buttons keep their widths.
    const TwipsRect video = twipsOf(p.c().MediaPlayer1);
    QCOMPARE_TWIPS(video.width, 350);
    QCOMPARE(twipsOf(p.c().List1).width, listBefore.width);
    QCOMPARE_TWIPS(twipsOf(p.c().List1).left, video.width + 50);
    QCOMPARE_TWIPS(twipsOf(p.c().cmdAdd).width, listBefore.width - 30);
    QCOMPARE(twipsOf(p.c().cmdAdd).height, addBefore.height);
}

void tst_Layout::compactLayout()
{
    Player p;
    p.w.menus().itmCompact->trigger();
    // The window took the video area's size: 7/9 of 7785 and 5355 - 800, in whole pixels.
    const double W = p.outerWidth(), H = p.outerHeight();
    QCOMPARE_TWIPS(W, 7785 - 7785 / 4.5);
    QCOMPARE_TWIPS(H, 5355 - 800);
    const TwipsRect back = twipsOf(p.c().PicBackGround);
    const TwipsRect video = twipsOf(p.c().MediaPlayer1);
    QCOMPARE_TWIPS(back.width, W);
    QCOMPARE_TWIPS(back.height, H - 1000);
    QCOMPARE_TWIPS(video.width, W);
    QCOMPARE_TWIPS(video.height, H - 300);
    // Tops and lefts stay where the full view put them.
    QCOMPARE_TWIPS(back.left, 0);
    QCOMPARE_TWIPS(back.top, 255);
    QCOMPARE_TWIPS(video.left, 0);
    QCOMPARE_TWIPS(video.top, 250);
    QCOMPARE_TWIPS(twipsOf(p.c().lblList).left, W - 550);

    // The hidden controls are not placed: a new size leaves them where they were.
    const TwipsRect list = twipsOf(p.c().List1);
    p.setOuterSize(9000, 6000);
    QCOMPARE_TWIPS(twipsOf(p.c().MediaPlayer1).width, 9000);
    QCOMPARE_TWIPS(twipsOf(p.c().MediaPlayer1).height, 5700);
    QCOMPARE_TWIPS(twipsOf(p.c().PicBackGround).height, 5000);
    QCOMPARE(twipsOf(p.c().List1).left, list.left);
    QCOMPARE(twipsOf(p.c().List1).width, list.width);
    // A compact window lower than 1000 twips keeps the backdrop's height.
    p.setOuterSize(3000, 900);
    QCOMPARE_TWIPS(twipsOf(p.c().PicBackGround).height, 5000);
    QCOMPARE_TWIPS(twipsOf(p.c().MediaPlayer1).height, 600);
}

void tst_Layout::transportRowStaysAboveVideo()
{
    Player p;
    QWidget *video = p.c().MediaPlayer1;
    p.setOuterSize(8000, 6000);
    const QPoint overlap = p.c().cmdPlay->geometry().center();
    QVERIFY(video->geometry().contains(overlap));
    QCOMPARE(p.w.childAt(overlap), p.c().cmdPlay);
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"

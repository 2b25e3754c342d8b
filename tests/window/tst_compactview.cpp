/*
 * Switches the player window between its full and compact views and compares window size, visible
 * controls, selection and the popped-up list menu with what is expected. Most tests follow one
 * path: settings are stored, a Player is made, compactAction is triggered, and popUpList reads or
 * clicks the menu. Stored settings have to be written before the Player is made, because they
 * decide what it starts with. Sizes are in twips, and those of the full view are taken before the
 * switch, since the compact window takes the video area's size. Two tests also drive a FilesMenu
 * on a bare QMenu, to check how long lists are split into ranges and when captions are made.
 */
#include "viewsfixture.h"

#include "playlisteditor/playlisteditor.h"
#include "storage/playlistfile.h"
#include "userfolders.h"

#include <QSignalSpy>

#include <memory>

namespace sk = settingskeys;

namespace {

const QStringList fixedItems{QStringLiteral("== PLAYLIST=="), QStringLiteral("-"), QStringLiteral("-")};

// Puts the three leading entries before the expected file items, so the first file item stands at
// index 3 of the popped-up menu.
QStringList withFixedItems(const QStringList &files)
{
    return fixedItems + files;
}

// The file dialogs answer with this path (or cancel, with "").
void answerDialogs(Player &p, const QString &path)
{
    // The path is captured by value because the editor runs the answer later, when an action is
    // triggered, after this function has returned.
    auto answer = [path](QWidget *, const QString &, const QString &) { return path; };
    p.w.findChild<PlaylistEditor *>()->setDialogs(answer, answer);
}

// The controls that compact view hides and full view shows. listLabel goes the other way, so the
// tests check it separately.
QList<QWidget *> fullViewOnly(const PlayerControls &c)
{
    return {c.playlistView, c.addButton, c.removeButton, c.muteButton, c.nextButton, c.openButton, c.pauseButton, c.playButton, c.previousButton,
            c.stopButton};
}

QSizeF outerSize(const Player &p)
{
    return {p.outerWidth(), p.outerHeight()};
}

// The video area's size as laid out now. A caller that wants the full view's value has to read it
// before triggering compactAction.
QSizeF videoSize(const Player &p)
{
    const TwipsRect video = twipsOf(p.c().videoArea);
    return {video.width, video.height};
}

} // namespace

// Each test builds its own Player as a local, so the window is gone before cleanup() drops the
// folders it ran with.
class tst_CompactView final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    // Qt Test calls this before every test function and again for every data row, so rows do not
    // share a UserFolders.
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void enterWithEmptyList();
    void enterWithThreeEntries();
    void choosingAFileItemPlaysIt();
    void itemWhoseEntryIsGoneDoesNothing();
    void leaveRestoresSizeAndKeepsFirstCaption();
    void maximisedWindow();
    void addFileWhileCompact();
    void openFileWhileCompact();
    // Qt Test finds the rows by name: a slot called like the test plus "_data" runs first and
    // fills the table that QFETCH reads.
    void loadPlaylistWhileCompact_data();
    void loadPlaylistWhileCompact();
    void startRestoresCompactView();
    void startWithArgumentStaysFull_data();
    void startWithArgumentStaysFull();
    void listLabelDoesNothingInFullView();
    void longListIsSplitIntoRanges();
    void sizesAbove16Bits();
    void rangesOfRanges();
    void captionsAreMadeWhenTheirRangeOpens();
    void captionsShowAmpersands();

private:
    // Writes the paths as a playlist file in the test's own folder and returns its full name. A
    // non-empty result from write() means failure and gives an empty string, which answerDialogs
    // would pass on as a cancelled dialog.
    QString writePlaylistFile(const QString &name, const QStringList &paths)
    {
        const QString file = m_folders->path() + QLatin1Char('/') + name;
        if (!playlistfile::write(file, paths).isEmpty())
            return {};
        return file;
    }

    std::unique_ptr<UserFolders> m_folders;
};

void tst_CompactView::enterWithEmptyList()
{
    Player p;
    // Read before the switch: afterwards the video area is laid out again inside the smaller
    // window and no longer has this size.
    const QSizeF video = videoSize(p);
    p.w.menus().compactAction->trigger();
    QVERIFY(p.w.menus().compactAction->isChecked());
    QVERIFY(nearTwips(outerSize(p), video));
    for (QWidget *w : fullViewOnly(p.c()))
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    // The casts give the braced list one element type; the loop could not deduce it from differing
    // widget pointer types.
    for (QWidget *w : {static_cast<QWidget *>(p.c().videoArea), static_cast<QWidget *>(p.c().backdrop),
                       static_cast<QWidget *>(p.c().fileLabel), static_cast<QWidget *>(p.c().viewLabel),
                       static_cast<QWidget *>(p.c().playLabel), static_cast<QWidget *>(p.c().helpLabel),
                       static_cast<QWidget *>(p.c().listLabel)})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(p.popUpList(), withFixedItems({QStringLiteral("Empty (disabled)")}));
}

void tst_CompactView::enterWithThreeEntries()
{
    QVERIFY(storeSettings(musicPaths(3)));
    Player p;
    QCOMPARE(p.selected(), 0);
    p.w.menus().compactAction->trigger();
    // Entering the view alone moves the selection from 0 to 2; nothing has been clicked in the
    // menu yet.
    QCOMPARE(p.selected(), 2);
    QCOMPARE(p.popUpList(), withFixedItems({QStringLiteral("1. Song 0.wav"), QStringLiteral("2. Song 1.wav"),
                                            QStringLiteral("3. Song 2.wav")}));
}

void tst_CompactView::choosingAFileItemPlaysIt()
{
    const QStringList paths = musicPaths(3);
    QVERIFY(storeSettings(paths));
    Player p;
    p.w.menus().compactAction->trigger();
    p.popUpList([](QMenu &menu) { clickItem(menu, itemNamed(menu, QStringLiteral("2. Song 1.wav"))); });
    QCOMPARE(p.selected(), 1);
    // Item 2 stands for position 1, so paths[1] is opened. It is the single entry, which also
    // shows that entering the compact view opened nothing.
    QCOMPARE(p.engine.opened(), QStringList{paths[1]});
    QCOMPARE(p.w.windowTitle(), QStringLiteral("\"%1\" - Ondavia").arg(paths[1]));
}

void tst_CompactView::itemWhoseEntryIsGoneDoesNothing()
{
    // Opening a playlist file in the compact view leaves the menu as it was built.
    QVERIFY(storeSettings(musicPaths(3)));
    Player p;
    p.w.menus().compactAction->trigger();
    const QString loaded = QStringLiteral("/other/only.wav");
    // One entry replaces three, so the menu's items 2 and 3 now name positions past the end of the
    // list.
    answerDialogs(p, writePlaylistFile(QStringLiteral("one.odv"), {loaded}));
    p.w.menus().openAction->trigger();
    QCOMPARE(p.w.playlist().paths(), QStringList{loaded});
    QCOMPARE(p.selected(), 0);

    const QStringList shown =
        p.popUpList([](QMenu &menu) { clickItem(menu, itemNamed(menu, QStringLiteral("3. Song 2.wav"))); });
    // Still three file items after the fixed ones, though the playlist holds one entry: the menu
    // was not rebuilt.
    QCOMPARE(shown.size(), fixedItems.size() + 3);
    QVERIFY(p.engine.opened().isEmpty());
    QCOMPARE(p.selected(), 0);
    // The first item still names a position that exists: it plays what stands there now.
    p.popUpList([](QMenu &menu) { clickItem(menu, itemNamed(menu, QStringLiteral("1. Song 0.wav"))); });
    QCOMPARE(p.engine.opened(), QStringList{loaded});
}

void tst_CompactView::leaveRestoresSizeAndKeepsFirstCaption()
{
    QVERIFY(storeSettings(musicPaths(3)));
    {
        // The block ends the store's life before the Player starts, and sync() has the values
        // written by then.
        SettingsStore store;
        store.writeNumber(sk::size, sk::width, 9000);
        store.writeNumber(sk::size, sk::height, 6000);
        store.sync();
    }
    Player p;
    const TwipsRect fullVideo = twipsOf(p.c().videoArea);
    QCOMPARE(outerSize(p), QSizeF(9000, 6000));
    p.w.menus().compactAction->trigger();
    // From 9000 by 6000 the video area is 7/9 of the width, 7000, and 800 less high, 5200; the
    // compact window takes that size.
    QVERIFY(nearTwips(outerSize(p), {fullVideo.width, fullVideo.height}));

    p.w.menus().compactAction->trigger();
    QVERIFY(!p.w.menus().compactAction->isChecked());
    QCOMPARE(outerSize(p), QSizeF(9000, 6000));
    for (QWidget *w : fullViewOnly(p.c()))
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(p.c().listLabel->isHidden());
    // Laid out for the full view again.
    const TwipsRect video = twipsOf(p.c().videoArea);
    QCOMPARE(video.width, fullVideo.width);
    QCOMPARE(video.height, fullVideo.height);
    QCOMPARE_TWIPS(twipsOf(p.c().playlistView).left, video.width + 50);
    // Only element 0 is left, with the caption of the last build.
    const FilesMenu &files = p.compactView().filesMenu();
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.caption(0), QStringLiteral("1. Song 0.wav"));
    QCOMPARE(p.w.menus().firstFileAction->text(), QStringLiteral("1. Song 0.wav"));
    QVERIFY(p.w.menus().firstFileAction->isEnabled());

    // Entering again with an empty list shows "Empty".
    p.w.playlist().clear();
    p.w.menus().compactAction->trigger();
    QCOMPARE(p.popUpList(), withFixedItems({QStringLiteral("Empty (disabled)")}));
}

void tst_CompactView::maximisedWindow()
{
    Player p;
    const QSizeF normal = outerSize(p);
    p.w.showMaximized();
    // Maximising is answered by the platform later, so the state and the grown size are both
    // waited for before anything is measured.
    QTRY_VERIFY(p.w.isMaximized() && p.outerWidth() > normal.width());
    const QSizeF maximised = outerSize(p);
    // The layout has to have followed the maximised size as well; otherwise the video size read
    // next would still be the normal window's.
    QTRY_VERIFY(nearTwips(videoSize(p), {maximised.width() * 7 / 9, maximised.height() - 800}));
    const QSizeF video = videoSize(p);

    p.w.menus().compactAction->trigger();
    QVERIFY(!p.w.isMaximized());
    // Once the platform has given back the normal geometry, which it does later.
    QTRY_VERIFY(nearTwips(outerSize(p), video));
    QTest::qWait(50); // the platform's own geometry changes must not undo it
    QVERIFY(nearTwips(outerSize(p), video));
    // In the compact view the video keeps the window's full width and is 300 twips lower than the
    // window.
    QVERIFY(nearTwips(videoSize(p), {video.width(), video.height() - 300}));

    p.w.menus().compactAction->trigger();
    // The maximised state is back at once, while the size that goes with it arrives later and is
    // waited for.
    QVERIFY(p.w.isMaximized());
    QTRY_COMPARE(outerSize(p), maximised);
    QTRY_VERIFY(nearTwips(videoSize(p), video));
    QVERIFY(p.c().playlistView->isVisible());
}

void tst_CompactView::addFileWhileCompact()
{
    QVERIFY(storeSettings(musicPaths(3)));
    Player p;
    p.w.menus().compactAction->trigger();
    const QSizeF size = outerSize(p);
    answerDialogs(p, QStringLiteral("/music/NEW.wav"));
    p.w.menus().addAction->trigger();
    // The new entry goes to the end, position 3, and is selected but not played: the engine's list
    // of opened files stays empty.
    QCOMPARE(p.selected(), 3);
    // The menu is rebuilt at once with the new entry as number 4. Captions show the file name with
    // a capital first letter and the rest in lower case, so NEW.wav reads New.wav.
    QCOMPARE(p.popUpList().mid(fixedItems.size()),
             (QStringList{QStringLiteral("1. Song 0.wav"), QStringLiteral("2. Song 1.wav"),
                          QStringLiteral("3. Song 2.wav"), QStringLiteral("4. New.wav")}));
    QCOMPARE(outerSize(p), size);
    QVERIFY(p.engine.opened().isEmpty());
}

void tst_CompactView::openFileWhileCompact()
{
    QVERIFY(storeSettings(musicPaths(2)));
    Player p;
    const QSizeF before = outerSize(p);
    p.w.menus().compactAction->trigger();
    const QSizeF compactSize = outerSize(p);
    answerDialogs(p, QStringLiteral("/music/new.wav"));
    p.w.menus().openAction->trigger();
    // Unlike adding, opening a file also plays it. It is still appended, after the two stored
    // entries, and so gets position 2 and caption number 3.
    QCOMPARE(p.engine.opened(), QStringList{QStringLiteral("/music/new.wav")});
    QCOMPARE(p.selected(), 2);
    QCOMPARE(p.popUpList().mid(fixedItems.size()),
             (QStringList{QStringLiteral("1. Song 0.wav"), QStringLiteral("2. Song 1.wav"),
                          QStringLiteral("3. New.wav")}));
    QCOMPARE(outerSize(p), compactSize);
    p.w.menus().compactAction->trigger();
    // A file opened while compact must not disturb the full view's size remembered on entering.
    QCOMPARE(outerSize(p), before);
}

void tst_CompactView::loadPlaylistWhileCompact_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("items");
    // Going from five entries to two shows that the old items 3 to 5 are removed and that
    // numbering starts at 1 again.
    QTest::newRow("two entries after five") << false
                                            << QStringList{QStringLiteral("1. X.wav"), QStringLiteral("2. Y.wav")};
    QTest::newRow("cancelled") << true << QStringList{QStringLiteral("1. Song 0.wav"), QStringLiteral("2. Song 1.wav"),
                                                      QStringLiteral("3. Song 2.wav"), QStringLiteral("4. Song 3.wav"),
                                                      QStringLiteral("5. Song 4.wav")};
}

void tst_CompactView::loadPlaylistWhileCompact()
{
    QFETCH(bool, cancel);
    QVERIFY(storeSettings(musicPaths(5)));
    Player p;
    p.w.menus().compactAction->trigger();
    const QString file = writePlaylistFile(QStringLiteral("two.odv"), {QStringLiteral("/l/x.wav"), QStringLiteral("/l/y.wav")});
    answerDialogs(p, cancel ? QString() : file);
    p.w.menus().loadPlaylistAction->trigger();
    // QTEST compares with the row's "items" column, so one line serves both the loaded and the
    // cancelled case.
    QTEST(p.popUpList().mid(fixedItems.size()), "items");
}

void tst_CompactView::startRestoresCompactView()
{
    QVERIFY(storeSettings(musicPaths(3), true));
    Player p;
    QVERIFY(p.w.menus().compactAction->isChecked());
    // Entry 0 was selected first; building the menu ended on the last entry.
    QCOMPARE(p.selected(), 2);
    QCOMPARE(outerSize(p), QSizeF(5700, 4200));
    QVERIFY(p.c().playlistView->isHidden());
    QVERIFY(p.c().listLabel->isVisible());
    // The stored start is laid out as compact too: full width, and 4200 - 300 = 3900 high.
    QVERIFY(nearTwips(videoSize(p), {5700, 3900}));
    QCOMPARE(p.popUpList().size(), fixedItems.size() + 3);
    // Leaving returns to the stored full view's size, the default one here.
    p.w.menus().compactAction->trigger();
    QCOMPARE(outerSize(p), QSizeF(7785, 5355));
}

void tst_CompactView::startWithArgumentStaysFull_data()
{
    QTest::addColumn<bool>("playlistFile");
    QTest::newRow("media file") << false;
    QTest::newRow("playlist file") << true;
}

void tst_CompactView::startWithArgumentStaysFull()
{
    QFETCH(bool, playlistFile);
    // The settings ask for the compact view here, as in startRestoresCompactView; the argument has
    // to win over them.
    QVERIFY(storeSettings(musicPaths(3), true));
    const QString argument = playlistFile ? writePlaylistFile(QStringLiteral("l.odv"), {QStringLiteral("/x.wav")})
                                          : QStringLiteral("/music/x.wav");
    Player p({argument});
    QVERIFY(!p.w.menus().compactAction->isChecked());
    QVERIFY(p.c().playlistView->isVisible());
    QVERIFY(p.c().listLabel->isHidden());
    QCOMPARE(outerSize(p), QSizeF(7785, 5355));
    QCOMPARE(p.selected(), 0);
}

void tst_CompactView::listLabelDoesNothingInFullView()
{
    QVERIFY(storeSettings(musicPaths(3)));
    Player p;
    QVERIFY(p.popUpList().isEmpty());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // The selection is still 0, whereas building the menu would have moved it to the last entry,
    // 2.
    QCOMPARE(p.selected(), 0);
}

void tst_CompactView::longListIsSplitIntoRanges()
{
    // 1201 entries at 500 a range give two full ranges and a third with 201, so both a full and a
    // partly filled range are covered.
    const QStringList paths = musicPaths(1201);
    Player p;
    p.w.playlist().append(paths);
    p.w.menus().compactAction->trigger();
    QStringList firstRange;
    QStringList lastRange;
    const QStringList shown = p.popUpList([&](QMenu &menu) {
        // Index 3 is the first item after the three fixed ones.
        QMenu *first = menu.actions().at(3)->menu();
        QVERIFY(first);
        // A range gets its items when it is about to show. Emitting the signal fills it without
        // opening it on the screen.
        emit first->aboutToShow();
        firstRange = shownItems(first);
        QAction *last = menu.actions().last();
        // The last range is opened by a real click instead, because an item inside it is clicked
        // next and the submenu has to be visible for that.
        clickItem(menu, last);
        QTRY_VERIFY(last->menu()->isVisible());
        lastRange = shownItems(last->menu());
        clickItem(*last->menu(), last->menu()->actions().first());
    });
    QCOMPARE(shown, withFixedItems({QStringLiteral("1 – 500 >"), QStringLiteral("501 – 1000 >"),
                                    QStringLiteral("1001 – 1201 >")}));
    QCOMPARE(firstRange.size(), 500);
    QCOMPARE(firstRange.first(), QStringLiteral("1. Song 0.wav"));
    QCOMPARE(lastRange.size(), 201);
    QCOMPARE(lastRange.first(), QStringLiteral("1001. Song 1000.wav"));
    QCOMPARE(lastRange.last(), QStringLiteral("1201. Song 1200.wav"));
    // The first item of the third range is numbered 1001, which is position 1000 in the whole
    // list, not 0 within its range.
    QCOMPARE(p.engine.opened(), QStringList{paths[1000]});
    QCOMPARE(p.selected(), 1000);
}

void tst_CompactView::sizesAbove16Bits()
{
    Player p;
    // The video area becomes 35000 by 39700 (7/9 of 45000, and 40500 - 800), both above 32767, the
    // largest signed 16-bit number.
    p.setOuterSize(45000, 40500);
    const QSizeF video = videoSize(p);
    QVERIFY(video.width() > 32767 && video.height() > 32767);
    p.w.menus().compactAction->trigger();
    QVERIFY(nearTwips(outerSize(p), video));
    p.w.menus().compactAction->trigger();
    QCOMPARE(outerSize(p), QSizeF(45000, 40500));
}

void tst_CompactView::rangesOfRanges()
{
    // More entries than pageSize ranges of pageSize: ranges of ranges.
    QMenu listMenu;
    QAction *element0 = listMenu.addAction(QStringLiteral("Empty"));
    // Declared after the menu it refers to, so it is destroyed first and does not outlive the menu
    // or element 0.
    FilesMenu files(listMenu, *element0);
    // 500 * 500 + 1 = 250001 entries, one more than two levels of ranges can hold, which forces a
    // third level.
    const int n = FilesMenu::pageSize * FilesMenu::pageSize + 1;
    QStringList texts;
    texts.reserve(n);
    for (int i = 0; i < n; ++i)
        texts.append(QString::number(i + 1));
    files.build(texts);
    QSignalSpy chosen(&files, &FilesMenu::chosen);

    emit listMenu.aboutToShow();
    QCOMPARE(shownItems(&listMenu), (QStringList{QStringLiteral("1 – 250000 >"), QStringLiteral("250001 – 250001 >")}));
    QMenu *outer = listMenu.actions().first()->menu();
    emit outer->aboutToShow();
    QCOMPARE(outer->actions().size(), FilesMenu::pageSize);
    // The first outer range splits 250000 entries into 500 ranges of 500, so its last one starts
    // at 250000 - 499 = 249501.
    QCOMPARE(outer->actions().last()->text(), QStringLiteral("249501 – 250000"));
    QMenu *inner = outer->actions().last()->menu();
    emit inner->aboutToShow();
    QCOMPARE(inner->actions().size(), FilesMenu::pageSize);
    QCOMPARE(inner->actions().first()->text(), QStringLiteral("249501"));
    QCOMPARE(inner->actions().last()->text(), QStringLiteral("250000"));
    inner->actions().last()->trigger();
    QCOMPARE(chosen.size(), 1);
    // The signal carries the zero-based element, one less than the number in the caption.
    QCOMPARE(chosen.first().first().toInt(), 249999);

    // Element 0 is the fixed item itself, at the head of the first range.
    QMenu *first = outer->actions().first()->menu();
    emit first->aboutToShow();
    // Compared as a pointer: the action itself is moved into the range, not copied, so whoever
    // holds it keeps a valid item.
    QCOMPARE(first->actions().first(), element0);
    QCOMPARE(element0->text(), QStringLiteral("1"));
    // Unloading leaves element 0 alone in the menu.
    files.unloadFileItems();
    emit listMenu.aboutToShow();
    QCOMPARE(listMenu.actions(), QList<QAction *>{element0});
    QCOMPARE(files.count(), 1);
}

// Building the menu of a long list makes element 0's caption only; the
// others are made when the range holding them opens, once, and read as the
// entries were at the build.
void tst_CompactView::captionsAreMadeWhenTheirRangeOpens()
{
    QMenu listMenu;
    QAction *element0 = listMenu.addAction(QStringLiteral("Empty"));
    FilesMenu files(listMenu, *element0);
    QList<int> made;
    // The callable is kept and run again after build() returns, when a range opens, so the
    // captured list keeps growing and records the order of the calls.
    files.build(3 * FilesMenu::pageSize, [&made](int element) {
        made.append(element);
        return QString::number(element + 1);
    });
    QCOMPARE(made, QList<int>{0});
    emit listMenu.aboutToShow();
    QCOMPARE(made.size(), 1);
    QMenu *second = listMenu.actions().at(1)->menu();
    emit second->aboutToShow();
    // One caption from the build plus 500 for the opened range. The first and third ranges are
    // untouched, and the next caption made is element 500, the head of the second range.
    QCOMPARE(made.size(), 1 + FilesMenu::pageSize);
    QCOMPARE(made.at(1), FilesMenu::pageSize);
    QCOMPARE(second->actions().last()->text(), QString::number(2 * FilesMenu::pageSize));
    emit second->aboutToShow(); // already made
    QCOMPARE(made.size(), 1 + FilesMenu::pageSize);

    // Through the window: the texts of the build, though the list changed since.
    QVERIFY(storeSettings(musicPaths(FilesMenu::pageSize + 2)));
    // 502 entries give the ranges 1 to 500 and 501 to 502, so the last range is short and not yet
    // made when the list changes.
    Player p;
    p.w.menus().compactAction->trigger();
    p.w.playlist().removeAt(0);
    // Removing one entry and appending another keeps the count at 502. Captions read from the
    // present list would be Song 501 and Later, so the comparison below tells the two apart.
    p.w.playlist().append(QStringLiteral("/m/later.wav"), PlaylistModel::Separator::Dropped);
    QStringList lastRange;
    p.popUpList([&](QMenu &menu) {
        QMenu *last = menu.actions().last()->menu();
        emit last->aboutToShow();
        lastRange = shownItems(last);
    });
    QCOMPARE(lastRange, (QStringList{QStringLiteral("501. Song 500.wav"), QStringLiteral("502. Song 501.wav")}));
}

void tst_CompactView::captionsShowAmpersands()
{
    QVERIFY(storeSettings({QStringLiteral("/m/rock & roll.wav"), QStringLiteral("/m/b&b.wav")}));
    Player p;
    p.w.menus().compactAction->trigger();
    // caption() returns the plain text with a single "&"; the doubling is seen only in the text of
    // the menu item.
    QCOMPARE(p.compactView().filesMenu().caption(1), QStringLiteral("2. B&b.wav"));
    // "&&" is how a menu shows one "&" (a single one would mark an access key).
    QCOMPARE(p.popUpList().mid(fixedItems.size()),
             (QStringList{QStringLiteral("1. Rock && roll.wav"), QStringLiteral("2. B&&b.wav")}));
}

// The class with Q_OBJECT is defined in this source file rather than a header, so its moc output
// has to be included below, after the class.
QTEST_MAIN(tst_CompactView)
#include "tst_compactview.moc"

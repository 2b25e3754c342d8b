// The playlist's list against the list view it replaced (a single-selection
// QListView with uniform item sizes, set up as the list was, without its
// horizontal scroll bar: laid out while its vertical one was still hidden, it
// kept rows a scroll bar's width too wide, to be scrolled sideways by that
// much, until it was next laid out; the new list's rows are never wider than
// the list), side by side in
// a shown, active window under a window manager: the same keys, clicks, wheel
// turns and removals leave both on the same entry with the same selection and
// scroll position, rows sit in the same places, both look the same to the
// pixel; and assistive technology reads a list with an item per entry that
// follows the entries as they come and go.
#include "playlist/playlistmodel.h"
#include "widgets/playlistview.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

QStringList entries(int count, const QString &first = {})
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(i == 0 && !first.isEmpty() ? first : QStringLiteral("/music/track %1.wav").arg(i + 1));
    return paths;
}

// What the user sees of a list: the entry with the focus, the entries shown
// selected, and where both scroll bars stand.
struct ListState
{
    int current;
    QList<int> selected;
    int top;
    int left;
    int topMaximum;
    int leftMaximum;

    bool operator==(const ListState &) const = default;
};

char *toString(const ListState &s)
{
    QStringList selected;
    for (int row : s.selected)
        selected.append(QString::number(row));
    return qstrdup(qPrintable(QStringLiteral("current %1, selected [%2], scrolled to %3 of %4, %5 of %6")
                                  .arg(s.current)
                                  .arg(selected.join(u','))
                                  .arg(s.top)
                                  .arg(s.topMaximum)
                                  .arg(s.left)
                                  .arg(s.leftMaximum)));
}

ListState stateOf(const QAbstractItemView &view)
{
    QList<int> selected;
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes())
        selected.append(index.row());
    return {view.currentIndex().row(), selected, view.verticalScrollBar()->value(),
            view.horizontalScrollBar()->value(), view.verticalScrollBar()->maximum(),
            view.horizontalScrollBar()->maximum()};
}

void wheel(QAbstractItemView &view, int notches)
{
    const QPointF at = view.viewport()->rect().center();
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), {}, {0, -120 * notches}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// One thing the user does to a list, by name: a key ("Down"), a click on
// the entry shown at a place of the viewport ("click 3" is the fourth row
// shown; "click below" under the last entry), a wheel turn ("wheel 2"), or
// Remove of an entry ("remove current", "remove 0"), a new width ("width 180")
// or font size ("font 11") of the list.
void act(QAbstractItemView &view, PlaylistModel &model, const QString &step)
{
    static const QHash<QString, Qt::Key> keys{
        {QStringLiteral("Up"), Qt::Key_Up},       {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("PageUp"), Qt::Key_PageUp}, {QStringLiteral("PageDown"), Qt::Key_PageDown},
        {QStringLiteral("Home"), Qt::Key_Home},   {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Left"), Qt::Key_Left},   {QStringLiteral("Right"), Qt::Key_Right},
    };
    const QStringList words = step.split(u' ');
    if (keys.contains(step)) {
        view.setFocus();
        QTest::keyClick(&view, keys.value(step));
    } else if (words[0] == u"click") {
        const int height = view.visualRect(model.index(view.verticalScrollBar()->value())).height();
        const QPoint at(20, words[1] == u"below" ? view.viewport()->height() - 2 : height * words[1].toInt() + 3);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (words[0] == u"wheel") {
        wheel(view, words[1].toInt());
    } else if (words[0] == u"remove") {
        model.removeAt(words[1] == u"current" ? view.currentIndex().row() : words[1].toInt());
    } else if (words[0] == u"width") {
        view.setFixedWidth(words[1].toInt());
    } else if (words[0] == u"font") {
        QFont font = view.font();
        font.setPointSizeF(words[1].toDouble());
        view.setFont(font);
    }
    QCoreApplication::processEvents();
}

// The list as shown, with the focus on it or elsewhere in the window.
QImage pictureOf(QAbstractItemView *view, bool focused)
{
    if (focused)
        view->setFocus();
    else
        view->parentWidget()->setFocus();
    QCoreApplication::processEvents();
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the two lists are the same picture; where not, both are saved in
// the temporary folder.
bool samePictures(const QImage &ours, const QImage &old)
{
    if (ours == old)
        return true;
    ours.save(QDir::temp().filePath(QStringLiteral("uniformlist-ours.png")));
    old.save(QDir::temp().filePath(QStringLiteral("uniformlist-old.png")));
    return false;
}

struct Told
{
    QObject *object;
    QAccessible::Event type;
    int child;
};

QList<Told> *told = nullptr;

void record(QAccessibleEvent *event)
{
    if (told)
        told->append({event->object(), event->type(), event->child()});
}

} // namespace

class tst_UniformList final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void actsAsTheListViewDid_data();
    void actsAsTheListViewDid();
    void rowsSitWhereTheListViewHadThem_data();
    void rowsSitWhereTheListViewHadThem();
    void looksAsTheListViewDid_data();
    void looksAsTheListViewDid();
    void looksAsTheListViewDidAfterChanges_data();
    void looksAsTheListViewDidAfterChanges();
    void readsAsAListWithAnItemPerEntry();
    void itemsFollowTheirEntries();

private:
    void fill(const QStringList &paths);

    QWidget *m_window = nullptr;
    PlaylistModel m_ourModel;
    PlaylistModel m_oldModel;
    PlaylistView *m_ours = nullptr;
    QListView *m_old = nullptr;
    QPushButton *m_elsewhere = nullptr;
};

void tst_UniformList::init()
{
    m_window = new QWidget;
    auto *layout = new QHBoxLayout(m_window);
    m_ours = new PlaylistView;
    m_old = new QListView;
    m_old->setUniformItemSizes(true);
    m_old->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_old->setSelectionMode(QAbstractItemView::SingleSelection);
    m_old->setDragDropMode(QAbstractItemView::DropOnly);
    m_old->setDropIndicatorShown(false);
    m_old->setMouseTracking(true);
    m_old->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_ours), static_cast<QAbstractItemView *>(m_old)}) {
        view->setFont(font);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, QColor(128, 128, 255));
        palette.setColor(QPalette::Text, Qt::black);
        view->setPalette(palette);
        view->setFixedSize(130, 220); // the list's design size at 96 dpi
        layout->addWidget(view);
    }
    m_elsewhere = new QPushButton(QStringLiteral("elsewhere"));
    layout->addWidget(m_elsewhere);
    m_ours->setModel(&m_ourModel);
    m_old->setModel(&m_oldModel);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_UniformList::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    told = nullptr;
    delete m_window;
    m_ourModel.clear();
    m_oldModel.clear();
}

// Both lists get the entries, with the focus elsewhere.
void tst_UniformList::fill(const QStringList &paths)
{
    m_elsewhere->setFocus();
    m_ourModel.append(paths);
    m_oldModel.append(paths);
    QTest::qWait(20);
}

void tst_UniformList::actsAsTheListViewDid_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("steps");
    const QStringList keys{"Down", "Down", "PageDown", "PageDown", "Up", "PageUp", "End", "PageUp",
                           "Left", "Right", "Home", "PageUp", "Up", "End", "PageDown", "Down"};
    QTest::newRow("keys, three entries") << 3 << QString() << keys;
    QTest::newRow("keys, a page and one more") << 15 << QString() << keys;
    QTest::newRow("keys, 1000 entries") << 1000 << QString() << keys;
    QTest::newRow("keys, a first entry wider than the list")
        << 1000 << QStringLiteral("/music/a title much wider than the list is, to scroll sideways.wav") << keys;
    QTest::newRow("clicks and the wheel")
        << 1000 << QString()
        << QStringList{"click 2", "click 2", "wheel 3", "click 0", "click 5", "wheel -1", "wheel 400", "click 4",
                       "Up", "wheel -2000", "click 1"};
    QTest::newRow("a click below the last entry") << 3 << QString() << QStringList{"click 1", "click below", "Down"};
    QTest::newRow("removals")
        << 40 << QString()
        << QStringList{"End", "remove current", "remove current", "Up", "remove 0", "PageUp", "remove current",
                       "Home", "remove current", "Down", "click 3", "remove 39", "End"};
    QTest::newRow("removing the list down to nothing")
        << 3 << QString() << QStringList{"Down", "remove current", "remove 0", "Down", "remove 0", "Down"};
}

// Each step is done to both lists; after each, both show the same.
void tst_UniformList::actsAsTheListViewDid()
{
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QStringList, steps);
    fill(entries(count, first));
    QCOMPARE(stateOf(*m_ours), stateOf(*m_old));
    for (const QString &step : steps) {
        act(*m_ours, m_ourModel, step);
        act(*m_old, m_oldModel, step);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(*m_ours), stateOf(*m_old), 500);
        QVERIFY2(m_ourModel.count() == m_oldModel.count(), qPrintable(step));
    }
}

void tst_UniformList::rowsSitWhereTheListViewHadThem_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("scrolledTo");
    QTest::newRow("one entry") << 1 << QString() << 0;
    QTest::newRow("1000 entries, at the top") << 1000 << QString() << 0;
    QTest::newRow("1000 entries, in the middle") << 1000 << QString() << 500;
    QTest::newRow("1000 entries, at the bottom") << 1000 << QString() << 999;
    QTest::newRow("a first entry wider than the list")
        << 1000 << QStringLiteral("/music/a title much wider than the list is, to scroll sideways.wav") << 200;
}

// The rows' places, the entry under each point of the viewport (above,
// between and below rows, at the right edge), and the scroll bars' steps.
void tst_UniformList::rowsSitWhereTheListViewHadThem()
{
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(int, scrolledTo);
    fill(entries(count, first));
    m_ours->scrollTo(m_ourModel.index(scrolledTo), QAbstractItemView::PositionAtCenter);
    m_old->scrollTo(m_oldModel.index(scrolledTo), QAbstractItemView::PositionAtCenter);
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(*m_ours), stateOf(*m_old), 500);
    const int top = m_old->verticalScrollBar()->value();
    const QRect viewport = m_old->viewport()->rect();
    QCOMPARE(m_ours->viewport()->rect(), viewport);
    for (int row = std::max(0, top - 2); row < std::min(count, top + 20); ++row) {
        const QRect ours = m_ours->visualRect(m_ourModel.index(row));
        const QRect old = m_old->visualRect(m_oldModel.index(row));
        QCOMPARE(ours.top(), old.top());
        QCOMPARE(ours.intersected(viewport), old.intersected(viewport)); // what is seen of it
    }
    for (int y = -3; y <= viewport.height() + 3; ++y) {
        for (int x : {0, viewport.width() / 2, viewport.right()}) {
            QCOMPARE(m_ours->indexAt({x, y}).row(), m_old->indexAt({x, y}).row());
        }
    }
    for (QScrollBar *(QAbstractScrollArea::*bar)() const :
         {&QAbstractScrollArea::verticalScrollBar, &QAbstractScrollArea::horizontalScrollBar}) {
        QCOMPARE((m_ours->*bar)()->isVisible(), (m_old->*bar)()->isVisible());
    }
    QCOMPARE(m_ours->verticalScrollBar()->pageStep(), m_old->verticalScrollBar()->pageStep());
    QCOMPARE(m_ours->verticalScrollBar()->singleStep(), m_old->verticalScrollBar()->singleStep());
}

void tst_UniformList::looksAsTheListViewDid_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << QString() << true;
    QTest::newRow("not focused") << QString() << false;
    QTest::newRow("a first entry wider than the list")
        << QStringLiteral("/music/a title much wider than the list is, to scroll sideways.wav") << true;
}

// The same entries, the same one selected, the pointer over another: the
// two lists are the same picture (no grid, the same rows, font and colours,
// the selection as wide as the list, the same scroll bars), but for the
// playlist's focus frame: while it has the focus, a band round the inside of
// its viewport in the highlight colour, plain to see against the old list.
void tst_UniformList::looksAsTheListViewDid()
{
    QFETCH(QString, first);
    QFETCH(bool, focused);
    fill(entries(60, first));
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_ours), static_cast<QAbstractItemView *>(m_old)}) {
        view->setCurrentIndex(view->model()->index(4, 0));
        QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(2, 0)).center());
    }
    QImage ours = pictureOf(m_ours, focused);
    QImage old = pictureOf(m_old, focused);
    QCOMPARE(ours.size(), old.size());
    if (focused) {
        const qreal scale = ours.devicePixelRatio();
        const QRect viewport = m_ours->viewport()->geometry();
        const QRect outer(viewport.topLeft() * scale, viewport.size() * scale);
        const int band = int(PlaylistView::kFocusFrameWidth * scale);
        const QRect inner = outer.adjusted(band, band, -band, -band);
        const QRgb highlight = m_ours->palette().color(QPalette::Highlight).rgb();
        int unlike = 0;
        for (int y = outer.top(); y <= outer.bottom(); ++y) {
            for (int x = outer.left(); x <= outer.right(); ++x) {
                if (inner.contains(x, y))
                    continue;
                QCOMPARE(ours.pixel(x, y), highlight);
                const QRgb was = old.pixel(x, y);
                const int distance = qAbs(qRed(was) - qRed(highlight)) + qAbs(qGreen(was) - qGreen(highlight)) +
                    qAbs(qBlue(was) - qBlue(highlight));
                unlike += distance > 100;
                ours.setPixel(x, y, was);
            }
        }
        QVERIFY2(unlike > (outer.width() + outer.height()) * band, "the frame is hard to tell from the list");
    }
    QVERIFY2(samePictures(ours, old), "the lists differ; both pictures are in the temporary folder");
}

// The playlist draws a row once and shows that picture again while the row's
// text, size, state, font and colours stay: after entries are removed above
// the shown rows or among them, after the list grows wider or narrower and
// after its font changes, each row still shows its own text, cut at the new
// edge (long entries) or whole (short ones), as the old list draws it, also
// where the text needs other fonts or runs from right to left.
void tst_UniformList::looksAsTheListViewDidAfterChanges_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("removals") << QStringList{"remove 0", "remove 3", "remove current", "remove 0"};
    QTest::newRow("width") << QStringList{"width 90", "remove 0", "width 260", "width 130"};
    QTest::newRow("font") << QStringList{"font 11", "remove 2", "font 8.25"};
}

void tst_UniformList::looksAsTheListViewDidAfterChanges()
{
    QFETCH(QStringList, steps);
    QStringList paths = entries(60);
    for (int i = 1; i < paths.size(); i += 3)
        paths[i] = QStringLiteral("/music/a title much wider than the list is, number %1.wav").arg(i);
    // Letters from other fonts and a right-to-left title.
    paths[2] = QStringLiteral("/music/\u65e5\u672c\u8a9e\u306e\u66f2 long enough to be cut.wav");
    paths[5] = QStringLiteral("/music/\u0623\u063a\u0646\u064a\u0629 \u0637\u0648\u064a\u0644\u0629 then more.wav");
    fill(paths);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_ours), static_cast<QAbstractItemView *>(m_old)})
        view->setCurrentIndex(view->model()->index(4, 0));
    for (const QString &step : QStringList{"shown"} + steps) {
        act(*m_ours, m_ourModel, step);
        act(*m_old, m_oldModel, step);
        const QImage ours = pictureOf(m_ours, false);
        const QImage old = pictureOf(m_old, false);
        QVERIFY2(
            samePictures(ours, old),
            qPrintable(
                QStringLiteral("the lists differ after \"%1\"; both pictures are in the temporary folder").arg(step)));
    }
}

// The list "Playlist" with an item per entry, read by its text; the keys tell
// which item takes the focus and which is selected.
void tst_UniformList::readsAsAListWithAnItemPerEntry()
{
    QList<Told> events;
    told = &events;
    QAccessible::installUpdateHandler(record);
    QAccessible::setActive(true);
    fill(entries(1000));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_ours);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Playlist"));
    QCOMPARE(list->childCount(), 1000);
    for (int row : {0, 1, 999}) {
        QAccessibleInterface *item = list->child(row);
        QVERIFY(item && item->isValid());
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), m_ourModel.text(row));
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), row);
        QCOMPARE(list->child(row), item); // asked again, the same item
    }
    QVERIFY(!list->child(1000));
    QCOMPARE(list->childAt(m_ours->viewport()->mapToGlobal(m_ours->visualRect(m_ourModel.index(1)).center()).x(),
                           m_ours->viewport()->mapToGlobal(m_ours->visualRect(m_ourModel.index(1)).center()).y()),
             list->child(1));
    QVERIFY(list->child(999)->state().invisible);
    // An entry's title from its playlist is its description.
    QCOMPARE(list->child(0)->text(QAccessible::Description), QString());
    PathList titled;
    titled.append(u"/m/titled.mp3");
    m_ourModel.append(titled, PlaylistModel::Separator::Normal, {QStringLiteral("Artist - Song, Live")});
    QCOMPARE(list->child(1000)->text(QAccessible::Description), QStringLiteral("Artist - Song, Live"));
    QCOMPARE(list->child(1000)->text(QAccessible::Name), QStringLiteral("1001. Titled.mp3"));
    QCOMPARE(list->child(999)->text(QAccessible::Description), QString());

    events.clear();
    m_ours->setFocus();
    QTest::keyClick(m_ours, Qt::Key_Down); // the focus came to the first entry; this selects the second
    QTest::keyClick(m_ours, Qt::Key_Down);
    auto toldAbout = [&](QAccessible::Event type, int child) {
        return std::any_of(events.cbegin(), events.cend(), [&](const Told &e) {
            return e.type == type && e.object == m_ours && e.child == child;
        });
    };
    QVERIFY(toldAbout(QAccessible::Focus, 0));
    QVERIFY(toldAbout(QAccessible::Focus, 2));
    QVERIFY(toldAbout(QAccessible::SelectionAdd, 2));
    QVERIFY(toldAbout(QAccessible::SelectionRemove, 1));
    QAccessibleInterface *focused = list->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), m_ourModel.text(2));
    QVERIFY(focused->state().focused && focused->state().selected && focused->state().selectable);
    QVERIFY(!list->child(1)->state().selected);
    QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{2});
}

// After a removal the items read their entries' new texts, the removed
// entry's item is gone, and a cleared list has no items left.
void tst_UniformList::itemsFollowTheirEntries()
{
    QAccessible::setActive(true);
    fill(entries(5));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_ours);
    const QAccessible::Id second = QAccessible::uniqueId(list->child(1));
    QAccessibleInterface *third = list->child(2);
    QAccessibleInterface *last = list->child(4);

    m_ourModel.removeAt(1);
    QCOMPARE(list->childCount(), 4);
    QVERIFY(!QAccessible::accessibleInterface(second));
    QCOMPARE(list->child(1), third);
    QCOMPARE(list->indexOfChild(third), 1);
    QCOMPARE(third->text(QAccessible::Name), m_ourModel.text(1));
    QVERIFY(third->text(QAccessible::Name).startsWith(u"2."));
    QCOMPARE(list->child(3), last);

    m_ourModel.append(QStringLiteral("/music/new.wav"));
    QCOMPARE(list->child(4)->text(QAccessible::Name), m_ourModel.text(4));
    QCOMPARE(list->child(1), third);

    const QAccessible::Id thirdId = QAccessible::uniqueId(third);
    m_ourModel.clear();
    QCOMPARE(list->childCount(), 0);
    QVERIFY(!QAccessible::accessibleInterface(thirdId));
    QVERIFY(!list->child(0));
}

QTEST_MAIN(tst_UniformList)
#include "tst_uniformlist.moc"

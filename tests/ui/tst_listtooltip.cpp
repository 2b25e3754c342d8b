/*
 * Sends synthetic mouse moves and help events to the viewport of a PlaylistView and checks the
 * text its tooltip then holds or shows. Each test starts with the new model and view from init(),
 * appends paths, has point() turn a Where and a row into a viewport position and hands that to
 * moveTo(). Entries must be appended, and any scrolling done, before point() is called, because it
 * reads where the rows lie at that moment.
 */
#include "playlist/playlistmodel.h"
#include "widgets/playlistview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Numbers start at 1 while rows start at 0: row 2 of files(5) is "/music/track 3.wav", expected as
// "3. Track 3.wav".
QStringList files(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/music/track %1.wav").arg(i + 1));
    return paths;
}

enum class Where { Middle, RightEdge, BelowLast, TopOfViewport };

} // namespace

// The list's tooltip follows the mouse: the whole text of the entry under
// the pointer, "" where there is no entry.
class tst_ListTooltip final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tooltipIsTheEntryUnderThePointer_data();
    void tooltipIsTheEntryUnderThePointer();
    void tooltipIsShownOverTheList();
    void shownTooltipFollowsThePointerAtOnce();

private:
    void moveTo(const QPoint &pos);
    QPoint point(Where where, int row) const;

    PlaylistModel *m_model = nullptr;
    PlaylistView *m_list = nullptr;
};

// Qt Test runs this before each test function and each data row, so no entries, scroll position or
// tooltip carry over.
void tst_ListTooltip::init()
{
    m_model = new PlaylistModel;
    m_list = new PlaylistView;
    m_list->setModel(m_model);
    m_list->resize(130, 220); // the list's design size at 96 dpi
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

void tst_ListTooltip::cleanup()
{
    // The view goes first, while the model it points to still exists; neither has a parent that
    // would delete it.
    delete m_list;
    delete m_model;
}

void tst_ListTooltip::moveTo(const QPoint &pos)
{
    // Qt hands a move with no button down only to a widget that tracks the mouse, so the viewport
    // must have tracking on. sendEvent() returns after delivery, so callers can check the tooltip
    // at once.
    QMouseEvent move(QEvent::MouseMove, pos, m_list->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_list->viewport(), &move);
}

QPoint tst_ListTooltip::point(Where where, int row) const
{
    const QRect viewport = m_list->viewport()->rect();
    // Answered before the row is looked up, as an empty list has no row to measure; its data row
    // passes -1.
    if (where == Where::TopOfViewport)
        return {5, 2};
    const QRect item = m_list->visualRect(m_model->index(row));
    switch (where) {
    case Where::Middle: return item.center();
    // Just inside the viewport's edge, past a short text but level with its row: the row counts,
    // not the text.
    case Where::RightEdge: return {viewport.right() - 1, item.center().y()};
    default: return {5, item.bottom() + 10};
    }
}

void tst_ListTooltip::tooltipIsTheEntryUnderThePointer_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("scrolledToEnd");
    QTest::addColumn<Where>("where");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("tooltip");

    const QStringList five = files(5);
    // The expected text drops the folder and capitalises the first letter, hence "X" followed by
    // 59 of the 60 letters.
    const QString longName = QStringLiteral("/music/") + QString(60, u'x') + QStringLiteral(".wav");
    QTest::newRow("third entry") << five << false << Where::Middle << 2 << "3. Track 3.wav";
    QTest::newRow("third entry, right of its text") << five << false << Where::RightEdge << 2 << "3. Track 3.wav";
    QTest::newRow("below the last entry") << five << false << Where::BelowLast << 4 << "";
    QTest::newRow("wider than the list: whole text")
        << QStringList{five[0], five[1], longName} << false << Where::Middle << 2
        << QStringLiteral("3. X") + QString(59, u'x') + QStringLiteral(".wav");
    QTest::newRow("empty list") << QStringList() << false << Where::TopOfViewport << -1 << "";
    QTest::newRow("scrolled to the end") << files(100) << true << Where::Middle << 99 << "100. Track 100.wav";
}

void tst_ListTooltip::tooltipIsTheEntryUnderThePointer()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, scrolledToEnd);
    QFETCH(Where, where);
    QFETCH(int, row);
    QFETCH(QString, tooltip);

    m_model->append(paths);
    // Row 99 has to be scrolled into view before point() asks for its rectangle, which is relative
    // to the viewport.
    if (scrolledToEnd)
        m_list->verticalScrollBar()->setValue(m_list->verticalScrollBar()->maximum());
    // Each move writes the tooltip, also to "".
    m_list->setToolTip(QStringLiteral("left from before"));
    moveTo(point(where, row));
    QCOMPARE(m_list->toolTip(), tooltip);
}

// The entries have no tooltips of their own: the list's tooltip is the one shown.
void tst_ListTooltip::tooltipIsShownOverTheList()
{
    m_model->append(files(5));
    // The move sets the list's tooltip and the help event then asks for it to be shown, so the
    // order matters.
    const auto ask = [this](const QPoint &pos) {
        moveTo(pos);
        QHelpEvent help(QEvent::ToolTip, pos, m_list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(m_list->viewport(), &help);
    };

    ask(point(Where::Middle, 2));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("3. Track 3.wav"));

    ask(point(Where::BelowLast, 4));
    // Polled, since Qt may take a moment to hide a tip.
    QTRY_VERIFY(!QToolTip::isVisible());

    // A name that looks like markup, and a playlist's title under it, show as the text they are.
    PathList marked;
    marked.append(u"/music/<b>bold<b> <img src=x.png>.wav");
    m_model->append(marked, PlaylistModel::Separator::Normal, {QStringLiteral("<i>Title</i> & co")});
    // Row 5, after the five plain entries, hence the "6." below.
    ask(point(Where::Middle, 5));
    QTRY_VERIFY(QToolTip::isVisible());
    // Rendering the tip's text as HTML gives back what the eye reads: a tag left unescaped would
    // be missing from the plain text.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), QStringLiteral("6. <b>bold<b> <img src=x.png>.wav\n<i>Title</i> & co"));
}

// A tip on show never names the entry the pointer has left.
void tst_ListTooltip::shownTooltipFollowsThePointerAtOnce()
{
    m_model->append(files(5));
    const QPoint first = point(Where::Middle, 2);
    moveTo(first);
    QHelpEvent help(QEvent::ToolTip, first, m_list->viewport()->mapToGlobal(first));
    QApplication::sendEvent(m_list->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());

    // No help event follows this move, so the move alone has to renew the tip.
    moveTo(point(Where::Middle, 3));
    QVERIFY(!QToolTip::isVisible() || QToolTip::text() == QStringLiteral("4. Track 4.wav"));
    // Compared without waiting, so a tip renewed only by a later event would fail here.
    QCOMPARE(QToolTip::text(), QStringLiteral("4. Track 4.wav"));
    moveTo(point(Where::BelowLast, 4));
    QTRY_VERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(tst_ListTooltip)
#include "tst_listtooltip.moc"

#pragma once

#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>

// The item delegate of a list whose rows are a line of text each, drawn as
// the style draws them, for less. The style lays a row's whole text out
// several times to measure, cut and draw it (each time more than the row
// shows). Here the text of a row of text alone (no icon, check box or
// background of its own, one line from the left, cut at the right) is drawn
// as its first word and the rest: each laid out and cut at the row's edge
// once, then kept for the next paint; the style draws the rest of the row
// without the text. A list's rows are numbered ("12. a title"): after an
// entry is removed the rows below show the same numbers with the titles of
// the rows that were below them, all laid out already. Other rows, and all
// rows under a style this is not checked against, go to the style whole.
class ElidedTextDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Key
    {
        QString text;
        QFont font;
        qreal width; // where the text is cut
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.text, key.width); }
    };

    static bool drawnAsItsTextAlone(const QStyleOptionViewItem &row, const QStyle *style);
    bool drawText(QPainter *painter, const QStyleOptionViewItem &row, const QStyle *style) const;
    static bool fitsBeside(const QTextLayout *head, const QString &first, const QTextLayout *tail, const QString &rest);
    static void drawFocus(QPainter *painter, const QStyleOptionViewItem &row, const QStyle *style);
    // The text laid out on one line, cut to the width.
    const QTextLayout *laidOut(const QString &text, const QFont &font, qreal width) const;

    mutable QCache<Key, QTextLayout> m_layouts{1024}; // a few pages of rows, in two parts each
};

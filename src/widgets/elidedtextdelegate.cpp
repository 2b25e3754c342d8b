#include "widgets/elidedtextdelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QPalette::ColorGroup colorGroup(QStyle::State state)
{
    return !(state & QStyle::State_Enabled) ? QPalette::Disabled
        : state & QStyle::State_Active      ? QPalette::Normal
                                            : QPalette::Inactive;
}

// Whether some letter may run from right to left: such a text is laid out
// as a whole, its parts may change places with the first word.
bool mayRunRightToLeft(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirWS:
        case QChar::DirON:
        case QChar::DirNSM:
        case QChar::DirBN:
        case QChar::DirS:
        case QChar::DirB:
            return c.isSurrogate();
        default:
            return true;
        }
    });
}

} // namespace

void ElidedTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QStyle *style = row.widget ? row.widget->style() : QApplication::style();
    if (drawnAsItsTextAlone(row, style)) {
        // The style draws the selection and the pointer's mark, the text
        // goes over them, the focus frame over the text.
        QStyleOptionViewItem around = row;
        around.text.clear();
        around.state &= ~QStyle::State_HasFocus;
        if (around.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            style->drawControl(QStyle::CE_ItemViewItem, &around, painter, row.widget);
        if (drawText(painter, row, style)) {
            if (row.state & QStyle::State_HasFocus)
                drawFocus(painter, around, style);
            return;
        }
    }
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
}

// Where the style draws the text, cut at the right, from the row's left
// edge, and all else it draws (the selection across the whole row, the
// focus frame) does not follow the text; checked to the pixel against the
// style the program runs with where the desktop names none.
bool ElidedTextDelegate::drawnAsItsTextAlone(const QStyleOptionViewItem &row, const QStyle *style)
{
    constexpr auto more =
        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText;
    const Qt::Alignment horizontal = QStyle::visualAlignment(row.direction, row.displayAlignment) &
        (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
    return style->name().compare(u"fusion", Qt::CaseInsensitive) == 0 && row.showDecorationSelected &&
        !(row.features & more) && !(row.state & QStyle::State_Editing) && row.backgroundBrush.style() == Qt::NoBrush &&
        row.textElideMode == Qt::ElideRight && horizontal == Qt::AlignLeft && row.direction == Qt::LeftToRight &&
        (row.displayAlignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter && !row.text.isEmpty() &&
        !row.text.contains(QChar::LineSeparator) && !mayRunRightToLeft(row.text);
}

// The text as the style draws it: in the text colour (the highlighted
// text's where selected), between margins on
// either side, centred in the row's height. The first word ("12.") and its
// space and the rest are laid out apart, the rest cut at what the first
// leaves of the width; false where the first word alone does not fit.
bool ElidedTextDelegate::drawText(QPainter *painter, const QStyleOptionViewItem &row, const QStyle *style) const
{
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
    const qreal width = row.rect.width() - 2 * margin;
    const qsizetype split = row.text.indexOf(u' ') + 1;
    const QString first = row.text.left(split), rest = row.text.mid(split);
    const QTextLayout *head = split > 0 ? laidOut(first, row.font, width) : nullptr;
    const qreal headWidth = head ? head->lineAt(0).naturalTextWidth() : 0;
    const QTextLayout *tail = laidOut(rest, row.font, width - headWidth);
    if (!fitsBeside(head, first, tail, rest))
        return false;
    const QPalette::ColorGroup group = colorGroup(row.state);
    const qreal height = tail->lineAt(0).height();
    const QPointF at(row.rect.x() + margin, row.rect.y() + (row.rect.height() - std::ceil(height)) / 2);
    painter->save();
    painter->setPen(
        row.palette.color(group, row.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    if (head)
        head->draw(painter, at);
    tail->draw(painter, at + QPointF(headWidth, 0));
    painter->restore();
    return true;
}

// Whether the first word fits whole and the rest shows something, both on
// one baseline: a part in a font of other heights (a fallback font for some
// letters) would sit elsewhere than in the text laid out whole.
bool ElidedTextDelegate::fitsBeside(const QTextLayout *head, const QString &first, const QTextLayout *tail,
                                    const QString &rest)
{
    if (tail->lineCount() != 1 || (!rest.isEmpty() && tail->text().isEmpty()))
        return false;
    if (!head)
        return true;
    const QTextLine a = head->lineAt(0), b = tail->lineAt(0);
    return head->lineCount() == 1 && head->text() == first && a.ascent() == b.ascent() && a.descent() == b.descent();
}

void ElidedTextDelegate::drawFocus(QPainter *painter, const QStyleOptionViewItem &row, const QStyle *style)
{
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(row);
    focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &row, row.widget);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group = colorGroup(row.state);
    focus.backgroundColor =
        row.palette.color(group, row.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, row.widget);
}

const QTextLayout *ElidedTextDelegate::laidOut(const QString &text, const QFont &font, qreal width) const
{
    Key key{text, font, width};
    if (const QTextLayout *known = m_layouts.object(key))
        return known;
    auto *layout = new QTextLayout(QFontMetricsF(font).elidedText(text, Qt::ElideRight, width), font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout->setTextOption(option);
    // Kept shaped: a layout without its glyphs is shaped again at each draw.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(width);
    line.setPosition({0, 0});
    layout->endLayout();
    m_layouts.insert(std::move(key), layout);
    return layout;
}

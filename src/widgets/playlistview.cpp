#include "widgets/playlistview.h"

#include "common/filenametext.h"
#include "common/webaddress.h"
#include "common/shiftstate.h"

#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

bool isLocalFile(const QUrl &url)
{
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

bool isWebAddress(const QUrl &url)
{
    return !webaddress::fromText(url.toString(QUrl::FullyEncoded)).isEmpty();
}

// The web addresses a browser drops as text alone.
QStringList textAddresses(const QMimeData *data)
{
    return data && !data->hasUrls() && data->hasText() ? webaddress::allFromText(data->text()) : QStringList();
}

// The dropped local files and web addresses; names Qt cannot carry as text
// go to refused, shown.
QStringList droppedPaths(const QMimeData *data, QStringList &refused)
{
    QStringList paths = textAddresses(data);
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (isWebAddress(url)) {
            paths.append(url.toString(QUrl::FullyEncoded));
            continue;
        }
        if (!isLocalFile(url))
            continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (filenametext::survives(bytes))
            paths.append(url.toLocalFile());
        else
            refused.append(filenametext::shown(bytes));
    }
    return paths;
}

// Files are listed, never taken away from their source: a drop is a copy or
// a link, never a move (a source that deletes what it moved would lose them).
bool takeAsCopyOrLink(QDropEvent *event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

// A drag is taken while it carries a local file or a web address; each move asks again.
void answerDrag(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>();
    const bool wanted = std::any_of(urls.cbegin(), urls.cend(), isLocalFile) ||
        std::any_of(urls.cbegin(), urls.cend(), isWebAddress) || !textAddresses(data).isEmpty();
    if (!wanted || !takeAsCopyOrLink(event))
        event->ignore();
}

} // namespace

PlaylistView::PlaylistView(QWidget *parent)
    : UniformListView(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setAcceptDrops(true);
    setDragDropMode(DropOnly);
    setDropIndicatorShown(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAccessibleName(tr("Playlist"));
    setRowActionName(tr("Play"));
}

void PlaylistView::mouseDoubleClickEvent(QMouseEvent *event)
{
    UniformListView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void PlaylistView::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event);
}

void PlaylistView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void PlaylistView::dropEvent(QDropEvent *event)
{
    QStringList refused;
    const QStringList paths = droppedPaths(event->mimeData(), refused);
    if (!refused.isEmpty())
        emit namesRefused(refused);
    if (paths.isEmpty() || !takeAsCopyOrLink(event)) {
        event->ignore();
        return;
    }
    emit filesDropped(paths);
}

void PlaylistView::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(*event) && shiftState(*event) != Qt::AltModifier)
        emit enterPressed();
    else if (event->key() == Qt::Key_Delete)
        emit deletePressed();
    UniformListView::keyPressEvent(event);
}

void PlaylistView::mouseMoveEvent(QMouseEvent *event)
{
    // Written on every move, also when it does not change.
    const QModelIndex entry = indexAt(event->position().toPoint());
    // The entry's text, and under it the title its playlist gave it.
    const QString tip = entry.data(Qt::ToolTipRole).toString();
    // A tip on show follows the pointer to the next entry at once.
    if (QToolTip::isVisible() && tip != toolTip())
        showTip(event->globalPosition().toPoint(), tip, entry);
    setToolTip(tip);
    UniformListView::mouseMoveEvent(event);
}

// Names and titles come from files and playlists: one that looks like markup
// ("<b>x</b>.mp3") is shown as the text it is, not rendered.
QString PlaylistView::asPlainText(const QString &tip)
{
    return Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap) : tip;
}

void PlaylistView::showTip(const QPoint &globalPos, const QString &tip, const QModelIndex &entry)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else // held to the entry's row: it goes when the pointer leaves the row
        QToolTip::showText(globalPos, asPlainText(tip), viewport(), visualRect(entry));
}

bool PlaylistView::viewportEvent(QEvent *event)
{
    // The items have no tooltips of their own; the list's tooltip is shown
    // over the viewport instead.
    if (event->type() != QEvent::ToolTip)
        return UniformListView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    showTip(help->globalPos(), toolTip(), indexAt(help->pos()));
    return true;
}

void PlaylistView::paintEvent(QPaintEvent *event)
{
    UniformListView::paintEvent(event);
    if (!hasFocus() && !viewport()->hasFocus())
        return;
    // Four bands filled, not a wide pen's outline: a pen's line is drawn a
    // scan line at a time, in threads of their own for a long one.
    QPainter painter(viewport());
    const QRect all = viewport()->rect();
    const int width = std::min({kFocusFrameWidth, all.width(), all.height()});
    const QColor colour = palette().color(QPalette::Highlight);
    painter.fillRect(all.x(), all.y(), all.width(), width, colour);
    painter.fillRect(all.x(), all.bottom() - width + 1, all.width(), width, colour);
    painter.fillRect(all.x(), all.y(), width, all.height(), colour);
    painter.fillRect(all.right() - width + 1, all.y(), width, all.height(), colour);
}

// The frame runs round the whole list: all of it is drawn again.
void PlaylistView::focusInEvent(QFocusEvent *event)
{
    UniformListView::focusInEvent(event);
    viewport()->update();
}

void PlaylistView::focusOutEvent(QFocusEvent *event)
{
    UniformListView::focusOutEvent(event);
    viewport()->update();
}

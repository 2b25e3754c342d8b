#include "ui/playlistview.h"

#include "ui/shiftstate.h"

#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

bool isLocalFile(const QUrl &url)
{
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (isLocalFile(url))
            paths.append(url.toLocalFile());
    }
    return paths;
}

// A drag is taken while it carries a local file; each move asks again.
void answerDrag(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>();
    if (std::any_of(urls.cbegin(), urls.cend(), isLocalFile))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace

PlaylistView::PlaylistView(QWidget *parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setAcceptDrops(true);
    setDragDropMode(DropOnly);
    setDropIndicatorShown(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void PlaylistView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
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
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void PlaylistView::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(*event) && shiftState(*event) != Qt::AltModifier)
        emit enterPressed();
    else if (event->key() == Qt::Key_Delete)
        emit deletePressed();
    QListView::keyPressEvent(event);
}

void PlaylistView::mouseMoveEvent(QMouseEvent *event)
{
    // Written on every move, also when it does not change.
    const QModelIndex entry = indexAt(event->position().toPoint());
    const QString tip = entry.data(Qt::DisplayRole).toString();
    // A tip on show follows the pointer to the next entry at once.
    if (QToolTip::isVisible() && tip != toolTip())
        showTip(event->globalPosition().toPoint(), tip, entry);
    setToolTip(tip);
    QListView::mouseMoveEvent(event);
}

void PlaylistView::showTip(const QPoint &globalPos, const QString &tip, const QModelIndex &entry)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else // held to the entry's row: it goes when the pointer leaves the row
        QToolTip::showText(globalPos, tip, viewport(), visualRect(entry));
}

bool PlaylistView::viewportEvent(QEvent *event)
{
    // The items have no tooltips of their own; the list's tooltip is shown
    // over the viewport instead.
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    showTip(help->globalPos(), toolTip(), indexAt(help->pos()));
    return true;
}

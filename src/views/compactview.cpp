#include "views/compactview.h"

#include "common/twips.h"
#include "playlist/listselection.h"
#include "playlist/playlistmodel.h"
#include "views/controllayout.h"
#include "views/video/mediacontrol.h"
#include "views/windowgeometry.h"
#include "views/windowplacement.h"
#include "views/windowstatechange.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QWidget>

#include <cmath>

namespace {

// Whole twips, a half going to the even neighbour.
double wholeTwips(double tw)
{
    return std::nearbyint(tw);
}

} // namespace

CompactView::CompactView(QWidget &window, WindowPlacement &placement, ControlLayout &layout, QAction &itmCompact,
                         QMenu &mnuList, QAction &element0, PlaylistModel &playlist, QItemSelectionModel &selection,
                         QObject *parent)
    : QObject(parent), m_window(window), m_placement(placement), m_layout(layout), m_itmCompact(itmCompact), m_playlist(playlist),
      m_selection(selection), m_files(mnuList, element0)
{
    // The click has inverted the check mark already.
    connect(&m_itmCompact, &QAction::triggered, this, [this] { compact(false); });
    connect(&m_files, &FilesMenu::chosen, this, &CompactView::choose);
}

void CompactView::compact(bool adding)
{
    if (!adding) {
        if (!m_itmCompact.isChecked()) {
            leave();
            return;
        }
        enter();
    }
    buildFilesMenu();
}

void CompactView::enter()
{
    const ControlLayout::Controls &c = m_layout.controls();
    // A maximised window returns to its normal size, not to its maximised one.
    if (m_window.isMaximized()) {
        const QRect normal = m_placement.normalOuterGeometry();
        m_normalWidth = wholeTwips(twips::fromPixelsX(normal.width(), m_window));
        m_normalHeight = wholeTwips(twips::fromPixelsY(normal.height(), m_window));
    } else {
        m_normalWidth = wholeTwips(windowgeometry::outerWidth(m_window));
        m_normalHeight = wholeTwips(windowgeometry::outerHeight(m_window));
    }
    m_compactWidth = wholeTwips(twips::fromPixelsX(c.MediaPlayer1->width(), m_window));
    m_compactHeight = wholeTwips(twips::fromPixelsY(c.MediaPlayer1->height(), m_window));
    m_layout.keepMinimumSize(); // the compact view's, smaller
    if (m_window.isMaximized()) {
        m_maxState = true;
        setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    }
    // Un-maximised, the window stands where its normal one stood: the
    // video area's size may not fit there.
    setOuterSizeOnScreen(m_compactWidth, m_compactHeight);
    for (QWidget *w : fullViewOnly())
        w->hide();
    c.lblList->show();
    // No key may reach a control that is hidden now: the video area takes it.
    if (!m_window.focusWidget() || !m_window.focusWidget()->isVisible())
        c.MediaPlayer1->setFocus(Qt::OtherFocusReason);
    if (m_playlist.isEmpty())
        m_files.showEmpty();
}

void CompactView::leave()
{
    const ControlLayout::Controls &c = m_layout.controls();
    unloadFileItems();
    m_layout.keepMinimumSize();
    if (m_window.isMaximized())
        setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    for (QWidget *w : fullViewOnly())
        w->show();
    c.MediaPlayer1->show();
    setOuterWidth(m_normalWidth);
    setOuterHeight(m_normalHeight);
    if (m_maxState) {
        setWindowState(m_window.windowState() | Qt::WindowMaximized);
        m_maxState = false;
    }
    c.lblList->hide();
    if (m_window.focusWidget() == c.MediaPlayer1)
        c.List1->setFocus(Qt::OtherFocusReason);
}

void CompactView::buildFilesMenu()
{
    // The texts as they read now; the items show them until the next build.
    const int n = m_playlist.count();
    QStringList texts;
    texts.reserve(n);
    for (int i = 0; i < n; ++i)
        texts.append(m_playlist.text(i));
    m_files.build(texts);
    // Building reads each entry through the selection, which ends on the last.
    if (n > 0)
        select(n - 1);
}

void CompactView::unloadFileItems()
{
    m_files.unloadFileItems();
}

void CompactView::popUpList()
{
    if (!m_itmCompact.isChecked())
        return;
    const double x = twips::fromPixelsX(m_layout.controls().lblList->x(), m_window) + 470;
    m_files.menu().exec(m_window.mapToGlobal(twips::toPixels(x, -350, m_window)));
}

void CompactView::entriesAdded()
{
    if (m_itmCompact.isChecked())
        compact(true);
}

void CompactView::playlistReplaced()
{
    if (m_itmCompact.isChecked()) {
        unloadFileItems();
        compact(true);
    }
}

void CompactView::choose(int element)
{
    // The list may have changed since the menu was built: an item whose
    // entry is gone does nothing.
    if (element >= m_playlist.count())
        return;
    select(element);
    emit fileChosen(element);
}

void CompactView::select(int row)
{
    listselection::select(m_selection, row);
}

void CompactView::setWindowState(Qt::WindowStates state)
{
    changeWindowState(m_window, state);
    m_layout.arrangeControls();
}

void CompactView::setOuterWidth(double tw)
{
    windowgeometry::setOuterWidth(m_window, tw);
    m_layout.arrangeControls();
}

void CompactView::setOuterHeight(double tw)
{
    windowgeometry::setOuterHeight(m_window, tw);
    m_layout.arrangeControls();
}

void CompactView::setOuterSizeOnScreen(double widthTw, double heightTw)
{
    const QSize outer(twips::toPixelsX(widthTw, m_window), twips::toPixelsY(heightTw, m_window));
    m_placement.setOuterGeometry(QRect(m_window.frameGeometry().topLeft(), outer));
    m_layout.arrangeControls();
}

std::array<QWidget *, 10> CompactView::fullViewOnly() const
{
    const ControlLayout::Controls &c = m_layout.controls();
    return {c.List1, c.cmdAdd, c.cmdRemove, c.cmdMute, c.cmdNext, c.cmdopen, c.cmdPause, c.cmdPlay, c.cmdPrev,
            c.cmdStop};
}

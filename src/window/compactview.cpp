#include "window/compactview.h"

#include "common/twips.h"
#include "playlist/listselection.h"
#include "playlist/playlistmodel.h"
#include "window/controllayout.h"
#include "window/presentationstate.h"
#include "video/videoarea.h"
#include "window/windowplacement.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QWidget>

CompactView::CompactView(QWidget &window, WindowPlacement &placement, PresentationState &presentation,
                         ControlLayout &layout, QAction &compactAction, QMenu &listMenu, QAction &element0,
                         PlaylistModel &playlist, QItemSelectionModel &selection, QObject *parent)
    : QObject(parent), m_window(window), m_placement(placement), m_layout(layout), m_presentation(presentation),
      m_playlist(playlist), m_selection(selection), m_files(listMenu, element0)
{
    // The click has inverted the check mark already; the mark shows the view again.
    connect(&compactAction, &QAction::triggered, &presentation,
            [&presentation] { presentation.setCompact(!presentation.isCompact()); });
    connect(&presentation, &PresentationState::compactChanged, this, [this, &compactAction](bool compact) {
        compactAction.setChecked(compact);
        this->compact(false);
    });
    compactAction.setChecked(presentation.isCompact());
    connect(&m_files, &FilesMenu::chosen, this, &CompactView::choose);
}

void CompactView::compact(bool adding)
{
    if (!adding) {
        if (!m_presentation.isCompact()) {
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
    m_normalSize = m_placement.normalOuterGeometry().size();
    m_maxState = m_window.isMaximized();
    m_layout.keepMinimumSize(); // the compact view's, smaller
    // The compact window stands where the normal one stands: the video area's
    // size may not fit there, and is brought onto the screen.
    place(m_window.windowState() & ~Qt::WindowMaximized, c.videoArea->size());
    for (QWidget *w : fullViewOnly())
        w->hide();
    c.listLabel->show();
    // No key may reach a control that is hidden now: the video area takes it.
    if (!m_window.focusWidget() || !m_window.focusWidget()->isVisible())
        c.videoArea->setFocus(Qt::OtherFocusReason);
    if (m_playlist.isEmpty())
        m_files.showEmpty();
}

void CompactView::leave()
{
    const ControlLayout::Controls &c = m_layout.controls();
    unloadFileItems();
    m_layout.keepMinimumSize();
    for (QWidget *w : fullViewOnly())
        w->show();
    c.videoArea->show();
    // A window maximised in the compact view is un-maximised; one that was
    // maximised before is maximised again, with the normal size to return to.
    const Qt::WindowStates state = m_window.windowState() & ~Qt::WindowMaximized;
    place(m_maxState ? state | Qt::WindowMaximized : state, m_normalSize);
    m_maxState = false;
    c.listLabel->hide();
    if (m_window.focusWidget() == c.videoArea)
        c.playlistView->setFocus(Qt::OtherFocusReason);
}

void CompactView::buildFilesMenu()
{
    // The texts as they read now; the items show them until the next build.
    // Each is made when the range holding its item opens.
    const int n = m_playlist.count();
    m_files.build(n, [texts = m_playlist.texts()](int element) { return texts.at(element); });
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
    if (!m_presentation.isCompact())
        return;
    const double x = twips::fromPixelsX(m_layout.controls().listLabel->x(), m_window) + 470;
    m_files.menu().exec(m_window.mapToGlobal(twips::toPixels(x, -350, m_window)));
}

void CompactView::entriesAdded()
{
    if (m_presentation.isCompact())
        compact(true);
}

void CompactView::playlistReplaced()
{
    if (m_presentation.isCompact()) {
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

void CompactView::place(Qt::WindowStates state, const QSize &outer)
{
    m_placement.setWindowState(state, QRect(m_placement.normalOuterGeometry().topLeft(), outer));
    m_layout.arrangeControls();
}

std::array<QWidget *, 10> CompactView::fullViewOnly() const
{
    const ControlLayout::Controls &c = m_layout.controls();
    return {c.playlistView, c.addButton, c.removeButton, c.muteButton, c.nextButton, c.openButton, c.pauseButton, c.playButton, c.previousButton,
            c.stopButton};
}

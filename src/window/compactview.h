#pragma once

#include "window/filesmenu.h"

#include <QObject>
#include <QSize>

#include <array>

class ControlLayout;
class PlaylistModel;
class PresentationState;
class QAction;
class QItemSelectionModel;
class QMenu;
class QWidget;
class WindowPlacement;

// The compact view: the window shrinks to the size its video area had, the
// transport row, the list and its buttons are hidden, and the label "List"
// pops up the playlist as a menu of files. The view is the presentation's:
// this follows it, compactAction's check mark shows it and a click on it asks
// for the other view; each size or state change made here lays the window out
// at once.
class CompactView final : public QObject
{
    Q_OBJECT

public:
    CompactView(QWidget &window, WindowPlacement &placement, PresentationState &presentation, ControlLayout &layout,
                QAction &compactAction, QMenu &listMenu, QAction &element0, PlaylistModel &playlist,
                QItemSelectionModel &selection, QObject *parent = nullptr);

    // adding: build the files menu. Otherwise enter the view (and build the
    // menu) or leave it, as the presentation's view now says.
    void compact(bool adding);
    // Removes the file items but the first.
    void unloadFileItems();
    // The press on "List": pops up the files menu, in the compact view only.
    void popUpList();
    // In the compact view, Open file and Add file add their entries to the
    // files menu, and Load playlist makes it anew for the loaded list.
    void entriesAdded();
    void playlistReplaced();

    FilesMenu &filesMenu() { return m_files; }

signals:
    // A file item was chosen and its entry is now selected: open it.
    void fileChosen(int row);

private:
    void enter();
    void leave();
    void buildFilesMenu();
    void choose(int element);
    void select(int row);
    // The window's state; its normal outer size, where its normal frame stands
    // (a maximised window's to return to), brought onto the screen.
    void place(Qt::WindowStates state, const QSize &outer);
    // The controls that only the full view shows, in the order they are hidden and shown.
    std::array<QWidget *, 10> fullViewOnly() const;

    QWidget &m_window;
    WindowPlacement &m_placement;
    ControlLayout &m_layout;
    PresentationState &m_presentation;
    PlaylistModel &m_playlist;
    QItemSelectionModel &m_selection;
    FilesMenu m_files;

    // Taken when the view is entered: the window's normal outer size (a
    // maximised window's too) and whether the window was maximised.
    QSize m_normalSize;
    bool m_maxState = false;
};

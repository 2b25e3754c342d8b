#pragma once

class QAction;
class QMenu;
class QWidget;

// The five menus of the main window. None is attached to a menu bar: the
// labels of the window pop them up. Check marks are state (checkable actions).
struct PlayerMenus final
{
    explicit PlayerMenus(QWidget &window);

    QMenu *mnuFile;
    QAction *itmOpen;
    QAction *itmAdd;
    QAction *itmSaveList;
    QAction *itmLoadList;
    QAction *itmExit;

    QMenu *mnuView;
    QAction *itmFullscr;
    QAction *itmOnTop;
    QAction *itmCompact;
    QMenu *itmZoom;
    QAction *itmHalfSize;
    QAction *itmNormalSize;
    QAction *itmDoubleSize;
    QAction *itmFittoSize;

    QMenu *mnuPlay;
    QAction *itmplay;
    QAction *itmPause;
    QAction *itmStop;
    QAction *itmPlNext;
    QAction *itmPlPrev;
    QAction *itmRepPlayList;
    QAction *itmRepCurFile;
    QAction *itmShuffle;

    QMenu *mnuHelp;
    QAction *itmAbout;

    QMenu *mnuList;
    QAction *itmPlaylist;
    // Element 0 of the family itmFiles, the menu's one fixed file item: it reads
    // "Empty" until the compact view shows entry 0's text in it. The compact
    // view's files menu keeps the other elements and makes their items when
    // the menu opens.
    QAction *itmFiles;
};

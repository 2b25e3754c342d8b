#pragma once

#include <QCoreApplication>

class QAction;
class QMenu;
class QWidget;

// The five menus of the main window. None is attached to a menu bar: the
// labels of the window pop them up. Check marks are state (checkable actions).
struct PlayerMenus final
{
    Q_DECLARE_TR_FUNCTIONS(PlayerMenus)

public:
    explicit PlayerMenus(QWidget &window);

    QMenu *fileMenu;
    QAction *openAction;
    QAction *addAction;
    QAction *savePlaylistAction;
    QAction *loadPlaylistAction;
    QAction *exitAction;

    QMenu *viewMenu;
    QAction *fullScreenAction;
    QAction *onTopAction;
    QAction *compactAction;
    QMenu *zoomMenu;
    QAction *halfSizeAction;
    QAction *normalSizeAction;
    QAction *doubleSizeAction;
    QAction *fitToSizeAction;

    QMenu *playMenu;
    QAction *playAction;
    QAction *pauseAction;
    QAction *stopAction;
    QAction *nextAction;
    QAction *previousAction;
    QAction *repeatPlaylistAction;
    QAction *repeatFileAction;
    QAction *shuffleAction;

    QMenu *helpMenu;
    QAction *aboutAction;

    QMenu *listMenu;
    QAction *playlistAction;
    // Element 0 of the family firstFileAction, the menu's one fixed file item: it reads
    // "Empty" until the compact view shows entry 0's text in it. The compact
    // view's files menu keeps the other elements and makes their items when
    // the menu opens.
    QAction *firstFileAction;

private:
    void nameForScreenReaders();
};

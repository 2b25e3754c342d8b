#pragma once

class QAbstractButton;
class QAction;

// The window's controls the media controls run and watch: the Play menu's
// transport and play-mode items, and the two buttons that pause and play
// without going through the menu.
struct MprisControls final
{
    QAction *itmplay;
    QAction *itmPause;
    QAction *itmStop;
    QAction *itmPlNext;
    QAction *itmPlPrev;
    QAction *itmRepCurFile;
    QAction *itmRepPlayList;
    QAction *itmShuffle;
    QAbstractButton *cmdPlay;
    QAbstractButton *cmdPause;
};

#pragma once

class QAction;

// The window's controls the media controls run and watch: the Play menu's
// transport and play-mode items.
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
};

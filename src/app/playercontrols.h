#pragma once

#include "views/video/mediacontrol.h"

#include <QColor>

class MediaEngine;
class MenuLabel;
class PictureButton;
class PlaylistView;
class QWidget;

// The controls of the main window, each named as the window's handlers know
// it, created at their design positions and sizes (in twips).
struct PlayerControls final
{
    PlayerControls(QWidget &window, MediaEngine &engine);

    static inline const QColor lightBlue{128, 128, 255};
    static inline const QColor yellow{255, 255, 0};

    PictureButton *cmdRemove;
    PictureButton *cmdAdd;
    QWidget *PicBackGround; // a black backdrop, no content of its own
    PictureButton *cmdMute;
    PictureButton *cmdopen;
    PictureButton *cmdNext;
    PictureButton *cmdPrev;
    PictureButton *cmdStop;
    PictureButton *cmdPause;
    PictureButton *cmdPlay;
    PlaylistView *List1;
    MenuLabel *lblList;
    MenuLabel *lblHelp;
    MenuLabel *lblPlay;
    MenuLabel *lblView;
    MenuLabel *lblFile;
    MediaControl *MediaPlayer1;
};

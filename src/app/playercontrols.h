#pragma once

#include "video/videoarea.h"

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

    PictureButton *removeButton;
    PictureButton *addButton;
    QWidget *backdrop; // a black backdrop, no content of its own
    PictureButton *muteButton;
    PictureButton *openButton;
    PictureButton *nextButton;
    PictureButton *previousButton;
    PictureButton *stopButton;
    PictureButton *pauseButton;
    PictureButton *playButton;
    PlaylistView *playlistView;
    MenuLabel *listLabel;
    MenuLabel *helpLabel;
    MenuLabel *playLabel;
    MenuLabel *viewLabel;
    MenuLabel *fileLabel;
    VideoArea *videoArea;
};

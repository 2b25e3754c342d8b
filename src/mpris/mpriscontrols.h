#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;

// The window's controls the media controls run and watch: the Play menu's
// transport and play-mode items, and what raising and quitting do.
struct MprisControls final
{
    QAction *playAction;
    QAction *pauseAction;
    QAction *stopAction;
    QAction *nextAction;
    QAction *previousAction;
    QAction *repeatFileAction;
    QAction *repeatPlaylistAction;
    QAction *shuffleAction;
    // OpenUri's way in: the window's own opening of files handed to it from
    // outside. Returns "" or what could not be opened. Empty: OpenUri refuses.
    std::function<QString(const QStringList &paths)> openFiles = {};
    // Raise: the window comes to the front; Quit: it closes, as File → Exit.
    std::function<void()> raise = {};
    std::function<void()> quit = {};
};

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;

// The window's controls the media controls run: the Play menu's transport
// items, and what opening, raising, quitting and full screen do.
struct MprisControls final
{
    QAction *playAction;
    QAction *pauseAction;
    QAction *stopAction;
    QAction *nextAction;
    QAction *previousAction;
    // OpenUri's way in: the window's own opening of files handed to it from
    // outside. Returns "" or what could not be opened. Empty: OpenUri refuses.
    std::function<QString(const QStringList &paths)> openFiles = {};
    // Raise: the window comes to the front; Quit: it closes, as File → Exit.
    std::function<void()> raise = {};
    std::function<void()> quit = {};
    // The root's Fullscreen: what the window shows, and asking for it (on as
    // the View menu's item goes there, off as Esc leaves). Empty: never on.
    std::function<bool()> isFullScreen = {};
    std::function<void(bool on)> setFullScreen = {};
};

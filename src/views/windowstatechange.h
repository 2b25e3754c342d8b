#pragma once

#include <Qt>

class QWidget;

// Sets the window's state and returns once it has taken effect. Without a
// window manager that is at once. A window manager applies the state later,
// often in several steps (a restored window gets its borders back, its size,
// then its place); so for a framed window on screen this waits, ignoring user
// input, until the window's geometry has been still for a moment (at most
// half a second). Sizes set next then start from the frame and the place the
// window really has.
void changeWindowState(QWidget &window, Qt::WindowStates state);

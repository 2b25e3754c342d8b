#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The window's Width, Height, Left and Top in twips are its outer size and
// position, frame included. Qt moves the frame but resizes the client area,
// so an outer size is applied as the client size less the frame's margins.
namespace windowgeometry {

// The frame's geometry: the client area's and the frame's margins.
QRect outerGeometry(const QWidget &window);
double outerWidth(const QWidget &window);
double outerHeight(const QWidget &window);
// The outer size the layout's formulas take: the client area and the frame
// at the size the window manager draws it. An X11 window manager draws the
// frame in the screen's own pixels, which Qt's scale factor leaves alone: at
// a scale of 2 the frame covers half as many of the window's pixels, and a
// layout counting that would leave a band under the buttons.
double layoutWidth(const QWidget &window);
double layoutHeight(const QWidget &window);
double outerLeft(const QWidget &window);
double outerTop(const QWidget &window);

// The frame's margins as the window system last reported them (none before
// the window manager has framed it).
QMargins frameMargins(const QWidget &window);

void setOuterWidth(QWidget &window, double tw);
void setOuterHeight(QWidget &window, double tw);
void setOuterPosition(QWidget &window, double leftTw, double topTw);

} // namespace windowgeometry

#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What a Wayland compositor shows, as a user would see it: tests/run-weston.sh
// runs a private headless Weston that lets weston-screenshooter grab its
// output, into the folder named by ONDAVIA_SHOTS.
namespace compositorshot {

// The whole output; a null image when no picture could be taken.
QImage grab();

// Where the red-over-blue test video (testmedia::writeY4m) is drawn: the red
// half's box united with the blue half right under it, upright. Empty, with
// the reason in why, when the picture does not show so.
QRect redOverBlue(const QImage &shot, QString *why = nullptr);

} // namespace compositorshot

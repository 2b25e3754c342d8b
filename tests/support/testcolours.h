#pragma once

#include <QRgb>

// The two colours of the test videos (testmedia::writeY4m), as a renderer gives them back.
namespace testcolours {

inline bool isRed(QRgb p) { return qRed(p) > 150 && qBlue(p) < 100 && qGreen(p) < 100; }
inline bool isBlue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100; }

} // namespace testcolours

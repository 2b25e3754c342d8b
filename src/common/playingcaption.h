#pragma once

#include <QString>

// The program's name: the window's caption while nothing plays, and the
// title of its messages.
inline const QString appTitle = QStringLiteral("Ondavia");

// The window caption while a file plays: the path in double quotes, then the
// program's name ("\"/music/a.wav\" - Ondavia").
inline QString playingCaption(const QString &path)
{
    constexpr QChar quote = u'"';
    return quote + path + quote + QStringLiteral(" - ") + appTitle;
}

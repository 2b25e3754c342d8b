#pragma once

#include <QString>

// The program's name: the window's caption while nothing plays, and the
// title of its messages.
inline const QString appTitle = QStringLiteral("Ondavia");

// A window caption naming something, then the program ("a.wav - Ondavia").
inline QString captionNaming(const QString &text)
{
    return text + QStringLiteral(" - ") + appTitle;
}

// The window caption while a file plays: the path in double quotes, then the
// program's name ("\"/music/a.wav\" - Ondavia").
inline QString playingCaption(const QString &path)
{
    constexpr QChar quote = u'"';
    return captionNaming(quote + path + quote);
}

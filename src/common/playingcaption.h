#pragma once

#include <QString>

// The window caption while a file plays: the path in double quotes, then the
// program's name ("\"/music/a.wav\" - Ondavia").
inline QString playingCaption(const QString &path)
{
    constexpr QChar quote = u'"';
    return quote + path + quote + QStringLiteral(" - Ondavia");
}

#pragma once

#include "storage/pathlist.h"

#include <QString>
#include <QStringList>

// What reading a playlist file gives, whatever its format: the entries in
// order, the titles the file gave them, and what was left out and why.
struct PlaylistRead
{
    PathList paths{};
    QString error{}; // empty when the file was read
    qsizetype leftOut = 0; // entries left out, their names not being UTF-8
    // Empty when the file gave no titles, else one per entry ("" for none).
    QStringList titles{};
    qsizetype damaged = 0; // lines (or elements) that make no entry: damaged
    qsizetype nested = 0; // playlists named as entries, not followed
    bool ok() const { return error.isEmpty(); }
};

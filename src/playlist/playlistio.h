#pragma once

#include "storage/playlistread.h"

#include <QString>

class PlaylistModel;

// Reads the playlist file (any format playlistformat.h knows, with the
// titles it gives) into the model, in place of its entries or after them.
// Returns "" on success, else the reason; on failure the model is unchanged.
// leftOut, where given, is set to what the file names but the list did not take.
struct LeftOut
{
    qsizetype notUtf8 = 0; // names that are not UTF-8
    qsizetype damaged = 0; // lines (or elements) that make no entry
    qsizetype nested = 0; // playlists named as entries, not followed
};
QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append, LeftOut *leftOut = nullptr);
// The second half of loadPlaylistInto: what readPlaylist() gave, put into the
// model, for a file read elsewhere (on another thread, say).
QString putPlaylistInto(PlaylistModel &model, const PlaylistRead &read, bool append, LeftOut *leftOut = nullptr);

#pragma once

#include <QString>

class PlaylistModel;

// Reads the playlist file (any format playlistformat.h knows, with the
// titles it gives) into the model, in place of its entries or after them.
// Returns "" on success, else the reason; on failure the model is unchanged.
// leftOut, where given, is set to the number of lines left out for names that
// are not UTF-8.
QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append, qsizetype *leftOut = nullptr);

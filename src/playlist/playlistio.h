#pragma once

#include <QString>

class PlaylistModel;

// Reads the playlist file into the model, in place of its entries or after
// them. Returns "" on success, else the reason; on failure the model is unchanged.
QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append);

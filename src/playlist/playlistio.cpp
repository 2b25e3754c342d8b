/*
 * Puts a read playlist file into the model, reporting what was left out even when the read failed.
 */
#include "playlist/playlistio.h"

#include "playlist/playlistmodel.h"
#include "storage/playlistformat.h"

QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append, LeftOut *leftOut)
{
    return putPlaylistInto(model, readPlaylist(fileName), append, leftOut);
}

QString putPlaylistInto(PlaylistModel &model, const PlaylistRead &read, bool append, LeftOut *leftOut)
{
    if (leftOut)
        *leftOut = {read.leftOut, read.damaged, read.nested};
    if (!read.ok())
        return read.error;
    // Cleared only past the error check, so a failed read keeps the old entries.
    if (!append)
        model.clear();
    model.append(read.paths, PlaylistModel::Separator::Normal, read.titles);
    return {};
}

/*
 * Reads the whole file before the model is touched, so the old entries are cleared only once their
 * replacement is at hand.
 */
#include "playlist/playlistio.h"

#include "playlist/playlistmodel.h"
#include "storage/playlistfile.h"

QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append, qsizetype *leftOut)
{
    const playlistfile::ReadResult result = playlistfile::read(fileName);
    if (leftOut)
        *leftOut = result.leftOut;
    if (!result.ok())
        return result.error;
    if (!append)
        model.clear();
    model.append(result.paths);
    return {};
}

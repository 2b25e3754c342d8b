#include "playlist/playlistio.h"

#include "playlist/playlistmodel.h"
#include "storage/playlistfile.h"

QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append)
{
    const playlistfile::ReadResult result = playlistfile::read(fileName);
    if (!result.ok())
        return result.error;
    if (!append)
        model.clear();
    model.append(result.paths);
    return {};
}

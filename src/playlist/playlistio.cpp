#include "playlist/playlistio.h"

#include "playlist/playlistmodel.h"
#include "storage/playlistformat.h"

QString loadPlaylistInto(PlaylistModel &model, const QString &fileName, bool append, LeftOut *leftOut)
{
    const PlaylistRead result = readPlaylist(fileName);
    if (leftOut)
        *leftOut = {result.leftOut, result.damaged, result.nested};
    if (!result.ok())
        return result.error;
    if (!append)
        model.clear();
    model.append(result.paths, PlaylistModel::Separator::Normal, result.titles);
    return {};
}

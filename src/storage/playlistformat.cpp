/*
 * Picks a playlist's reader and writer from the file's name alone, without looking at its content.
 * One lookup from name to format serves both directions: reading tells four formats apart, while
 * saving comes down to M3U text or .odv lines. A save is an uncommitted write whose result goes to
 * commit(), and an error found before writing travels in that same result.
 */
#include "storage/playlistformat.h"

#include "storage/m3ufile.h"
#include "storage/playlistfile.h"
#include "storage/plsfile.h"
#include "storage/xspffile.h"

#include <QFileInfo>

PlaylistFormat playlistFormatOf(QStringView path, Qt::CaseSensitivity odvCase)
{
    // No dot is asked for: "listodv" counts as well. A path shorter than three characters is
    // compared whole and cannot match.
    if (path.right(3).compare(u"odv", odvCase) == 0)
        return PlaylistFormat::Odv;
    const auto endsWith = [path](QStringView extension) { return path.endsWith(extension, Qt::CaseInsensitive); };
    if (endsWith(u".m3u") || endsWith(u".m3u8"))
        return PlaylistFormat::M3u;
    if (endsWith(u".pls"))
        return PlaylistFormat::Pls;
    if (endsWith(u".xspf"))
        return PlaylistFormat::Xspf;
    return PlaylistFormat::None;
}

PlaylistRead readPlaylist(const QString &fileName)
{
    const PlaylistFormat format = playlistFormatOf(fileName);
    // The .odv reader opens the file itself, so it is chosen before the bytes are loaded for the
    // others.
    if (format == PlaylistFormat::Odv || format == PlaylistFormat::None)
        return playlistfile::read(fileName);
    const playlistfile::FileBytes bytes = playlistfile::readFileBytes(fileName);
    if (!bytes.error.isEmpty())
        return {{}, bytes.error};
    const QString folder = QFileInfo(fileName).absolutePath();
    switch (format) {
    case PlaylistFormat::M3u:
        return m3ufile::parse(bytes.data, folder);
    case PlaylistFormat::Pls:
        return plsfile::parse(bytes.data, folder);
    // Only Xspf gets here, as Odv and None have returned above.
    default:
        return xspffile::parse(bytes.data, folder);
    }
}

bool savesAsM3u(QStringView fileName)
{
    return playlistFormatOf(fileName) == PlaylistFormat::M3u;
}

textfilesave::Written writePlaylistUncommitted(const QString &fileName, const PathList &paths,
                                                const QStringList &titles)
{
    if (!savesAsM3u(fileName))
        return playlistfile::writeUncommitted(fileName, paths);
    // A line break would make one entry two when the file is read again.
    if (QString error = playlistfile::lineBreakError(paths); !error.isEmpty())
        return {nullptr, error};
    return textfilesave::writeUncommitted(
        fileName, [&](const textfilesave::Sink &sink) { return m3ufile::format(paths, titles, sink); });
}

QString writePlaylist(const QString &fileName, const PathList &paths, const QStringList &titles)
{
    return textfilesave::commit(writePlaylistUncommitted(fileName, paths, titles));
}

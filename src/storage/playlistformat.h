#pragma once

#include "storage/pathlist.h"
#include "storage/playlistread.h"
#include "storage/textfilesave.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The one place that tells a playlist file by its name and picks its reader
// and writer: Ondavia's own .odv files (see playlistfile), and the M3U/M3U8,
// PLS and XSPF playlists of other players.
enum class PlaylistFormat { None, Odv, M3u, Pls, Xspf };

// An .odv file is named by its last three characters, "odv" (compared as
// odvCase says; Open file takes only the lower case); the others by their
// extension in any letter case: .m3u, .m3u8, .pls, .xspf.
PlaylistFormat playlistFormatOf(QStringView path, Qt::CaseSensitivity odvCase = Qt::CaseInsensitive);

// Reads the playlist by the reader for its name (a name of no playlist
// format is read as an .odv file). Relative entries come back resolved
// against the file's folder.
PlaylistRead readPlaylist(const QString &fileName);

// Whether a playlist saved under this name is written as M3U8: the name ends
// in .m3u8 or .m3u, in any letter case.
bool savesAsM3u(QStringView fileName);
// The save of Save playlist up to its last step (see textfilesave): M3U8
// when savesAsM3u(), else .odv. titles is empty or holds one per entry.
textfilesave::Written writePlaylistUncommitted(const QString &fileName, const PathList &paths,
                                                const QStringList &titles);
// The whole save: written, synced and put in place; "" or the reason. Safe
// on any thread for lists no other thread changes (copies of them are).
QString writePlaylist(const QString &fileName, const PathList &paths, const QStringList &titles);

#pragma once

#include "storage/pathlist.h"
#include "storage/playlistread.h"
#include "storage/textfilesave.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// M3U and M3U8 playlists, plain and extended: one location a line (a path,
// relative ones to the playlist's folder, a file:// URL or an address), lines
// starting with "#" being comments but "#EXTINF:duration[ attributes],title",
// whose title goes with the next location. Text is UTF-8 (a byte-order mark
// is skipped); lines end in CR LF, LF or CR alone. No widget work here.
namespace m3ufile {

// The entries of an M3U text read from a file in folder. Left out and
// counted (see EntryCollector): locations whose names are not UTF-8,
// damaged locations and #EXTINF lines (no comma before the title, a title
// that is not UTF-8), and playlists named inside. An HLS streaming list
// (#EXT-X-TARGETDURATION, #EXT-X-STREAM-INF …) is refused: its lines are
// the pieces of one stream.
PlaylistRead parse(QByteArrayView data, const QString &folder);

// An extended M3U in UTF-8, as M3U8 files are: "#EXTM3U", then each entry's
// path on a line of its own, after an "#EXTINF:-1,title" line where the
// entry has a title (titles is empty or holds one per entry). Lines end in
// LF. The paths must hold no line break (see playlistfile::lineBreakError).
bool format(const PathList &paths, const QStringList &titles, const textfilesave::Sink &sink);

} // namespace m3ufile

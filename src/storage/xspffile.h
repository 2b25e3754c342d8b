#pragma once

#include "storage/playlistread.h"

#include <QByteArrayView>
#include <QString>

// XSPF playlists, read with QXmlStreamReader: the <track>s of the
// <trackList> of a <playlist>, each by its first <location> (a URI
// reference, relative ones to the playlist's folder; see EntryCollector)
// with its <title> ("creator - title" where it names a <creator>). Other
// elements (extensions, links, meta) are passed over. No widget work here.
namespace xspffile {

// The entries of an XSPF text read from a file in folder. A file that is no
// XML, or whose first element is no <playlist>, or whose XML breaks before
// any entry, is refused with the reason. Left out and counted: what
// EntryCollector leaves out, tracks without a location, and the rest of a
// file whose XML breaks after an entry (counted once).
PlaylistRead parse(QByteArrayView data, const QString &folder);

} // namespace xspffile

#pragma once

#include "storage/playlistread.h"

#include <QByteArrayView>
#include <QString>

// PLS playlists: an INI-like text whose [playlist] section numbers its
// entries, "File1=location", "Title1=title" (Length, NumberOfEntries and
// Version are not needed). Entries come in the order of their numbers, each
// location read as an M3U line is (see EntryCollector). Text is UTF-8 (a
// byte-order mark is skipped); lines end in CR LF, LF or CR alone. No
// widget work here.
namespace plsfile {

// The entries of a PLS text read from a file in folder. Left out and
// counted: what EntryCollector leaves out, lines of the section that are no
// "key=value", entry keys without a number, a second File line of a number,
// and titles that are not UTF-8.
PlaylistRead parse(QByteArrayView data, const QString &folder);

} // namespace plsfile

#pragma once

#include "storage/pathlist.h"
#include "storage/playlistread.h"
#include "storage/textfilesave.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The playlist file (.odv): plain text, one full path per line, no header.
// The writer ends every line with CR LF; the reader also takes CR alone and LF
// alone as line ends, skips a UTF-8 byte-order mark and empty lines. Text is
// UTF-8: a line whose bytes are not would read as another name (each stray
// byte as U+FFFD) and is left out, counted, instead; a line too long to be a
// path is left out as damaged. A line that names no absolute path (nor a
// Windows path "C:\…", nor an address "scheme://…") is relative to the
// playlist file's folder, as in every other player's playlists. A line with
// blanks around its name is the name as written where that exists, else the
// name without the blanks where that one exists. No widget work happens here.
namespace playlistfile {

// Files larger than this are refused instead of read. The entries are the
// file's own bytes, so reading takes 1.2 times the file's size in memory; on
// the benchmark machine a million paths of 76 bytes (78 MB) read in about
// 0.05 s and this cap (3.4 million of them) in about 0.2 s.
inline constexpr qint64 maxFileSize = 256 * 1024 * 1024;
// No path is longer than this (file names stop at 4 KiB, addresses are far
// shorter); a longer line is no path, and showing such an entry would stall
// the window.
inline constexpr qsizetype maxLineLength = 32 * 1024;

using ReadResult = PlaylistRead;

// The lines as written (relative ones too), but those that are not UTF-8.
QStringList parse(QByteArrayView data);
QByteArray format(const QStringList &paths);
// The path of a line read from a playlist in that folder.
QString resolve(const QString &path, const QString &folder);
// Whether a line names a path relative to the playlist's folder: neither a
// path from the root, nor a Windows path "C:\…", nor an address "scheme://…".
bool isRelative(QByteArrayView line);
// Why these entries cannot be written one a line ("" when they can): an
// entry holds a line break. Save playlist asks this at once, before the
// write itself runs in the background (see CommitQueue).
QString lineBreakError(const PathList &paths);

// The whole of a file that may be a playlist of any format, or why it is
// none: missing, a folder, a device or pipe, too large, binary (holding a
// NUL byte). Read without blocking and never past maxFileSize.
struct FileBytes
{
    QByteArray data;
    QString error; // empty when the file was read
};
FileBytes readFileBytes(const QString &fileName);

// Refuses what is no playlist file: missing, a folder, a device or pipe, too
// large, binary (holding a NUL byte), or with no line short enough to be a path.
// Relative lines come back resolved against the file's folder.
ReadResult read(const QString &fileName);
// Writes atomically (see AtomicFile): on failure the old file stays whole,
// and what earlier saves of it left when they were killed is removed. A link
// to a file is kept and the file it leads to replaced. A character device
// (/dev/null, /dev/full) is written into, never replaced; another kind of
// special file is refused, and so is a path holding a line break, which no
// line can hold. Returns "" on success, else the reason. Safe on any thread
// for a list no other thread changes (a copy of one is such a list).
QString write(const QString &fileName, const PathList &paths);

// write() but for its last step (see textfilesave).
using Written = textfilesave::Written;
Written writeUncommitted(const QString &fileName, const PathList &paths);
QString write(const QString &fileName, const QStringList &paths);
inline QString write(const QString &fileName, std::initializer_list<QString> paths)
{
    return write(fileName, QStringList(paths));
}

} // namespace playlistfile

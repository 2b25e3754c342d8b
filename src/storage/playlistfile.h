#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The playlist file (.odv): plain text, one full path per line, no header.
// The writer ends every line with CR LF; the reader also takes CR alone and LF
// alone as line ends, skips a UTF-8 byte-order mark and empty lines. Text is in
// the locale's 8-bit encoding. No widget work happens here.
namespace playlistfile {

// Files larger than this are refused instead of read (a playlist of 100 000
// long paths is a few MiB).
inline constexpr qint64 maxFileSize = 64 * 1024 * 1024;
// No path is longer than this (file names stop at 4 KiB, addresses are far
// shorter); a file with a longer line is no playlist, and showing such an
// entry would stall the window.
inline constexpr qsizetype maxLineLength = 32 * 1024;

struct ReadResult
{
    QStringList paths;
    QString error; // empty when the file was read
    bool ok() const { return error.isEmpty(); }
};

QStringList parse(QByteArrayView data);
QByteArray format(const QStringList &paths);

// Refuses what is no playlist file: missing, a folder, a device or pipe, too
// large, binary (holding a NUL byte), or with a line too long to be a path.
ReadResult read(const QString &fileName);
// Writes atomically: on failure the old file stays whole. A character device
// (/dev/null, /dev/full) is written into, never replaced; another kind of
// special file is refused, and so is a path holding a line break, which no
// line can hold. Returns "" on success, else the reason.
QString write(const QString &fileName, const QStringList &paths);

} // namespace playlistfile

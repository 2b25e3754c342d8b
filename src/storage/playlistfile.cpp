#include "storage/playlistfile.h"

#include "storage/atomicfile.h"
#include "storage/boundedread.h"
#include "storage/linescanner.h"
#include "storage/textfilesave.h"
#include "storage/textlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace playlistfile {

namespace {

using textlines::bom;
using textlines::forEachLine;

// Each line is decoded alone; a byte-order mark inside the file is text of
// its path (the default decoder would drop it, and a line of one would
// become an empty path).
struct LineDecoder
{
    QStringDecoder decode{QStringDecoder::System,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    QString operator()(QByteArrayView line) { return decode(line); }
};

// Hands the file's text to sink in pieces of about a megabyte, made in one
// pass: each entry's bytes and its line end are copied once into a buffer
// allocated once, an entry longer than the buffer going to sink as it is.
// The entries are UTF-8 already, which is the locale's encoding for Qt on Linux.
template<typename Sink>
bool formatInPieces(const PathList &paths, Sink sink)
{
    constexpr qsizetype piece = 1 << 20;
    constexpr QByteArrayView lineEnd{"\r\n"};
    QByteArray buf(piece, Qt::Uninitialized);
    char *const begin = buf.data();
    char *at = begin;
    const auto put = [&at](QByteArrayView bytes) {
        std::memcpy(at, bytes.data(), size_t(bytes.size()));
        at += bytes.size();
    };
    const auto flush = [&] {
        const bool ok = at == begin || sink(QByteArrayView(begin, at - begin));
        at = begin;
        return ok;
    };
    // The reader drops one byte-order mark at the start: a first path that
    // begins with one gets another in front, so it reads back whole.
    if (!paths.isEmpty() && paths.utf8At(0).startsWith(bom))
        put(bom);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArrayView entry = paths.utf8At(i);
        if (entry.size() + lineEnd.size() > begin + piece - at && !flush())
            return false;
        if (entry.size() + lineEnd.size() > piece) {
            if (!sink(entry))
                return false;
        } else {
            put(entry);
        }
        put(lineEnd);
    }
    return flush();
}

} // namespace

// "C:\…" (the Windows paths of the format's first lists) and addresses
// ("http://…") are kept as written; any other line that does not begin at
// the root is a path relative to the playlist's folder.
bool isRelative(QByteArrayView line)
{
    if (line.startsWith('/'))
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (line.size() >= 3 && letter(line[0]) && line[1] == ':' && (line[2] == '\\' || line[2] == '/'))
        return false;
    const qsizetype colon = line.indexOf("://");
    if (colon <= 0 || !letter(line[0]))
        return true;
    for (char c : line.first(colon)) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return true;
    }
    return false;
}

QString lineBreakError(const PathList &paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArrayView bytes = paths.utf8At(i);
        if (linescanner::findAny<'\n', '\r'>(bytes.data(), 0, bytes.size()) < bytes.size())
            return QCoreApplication::translate(
                       "PlaylistFile", "The entry \"%1\" holds a line break, which a playlist file cannot hold.")
                .arg(paths.at(i).replace(u'\r', u' ').replace(u'\n', u' '));
    }
    return {};
}

QStringList parse(QByteArrayView data)
{
    if (data.startsWith(bom))
        data = data.sliced(bom.size());
    QStringList paths;
    LineDecoder decode;
    forEachLine(data, [&](qsizetype from, qsizetype to) {
        const QByteArrayView line = data.sliced(from, to - from);
        if (line.isValidUtf8())
            paths.append(decode(line));
        return true;
    });
    return paths;
}

QByteArray format(const QStringList &paths)
{
    QByteArray out;
    formatInPieces(PathList::fromStringList(paths), [&out](QByteArrayView piece) {
        out += piece;
        return true;
    });
    return out;
}

QString resolve(const QString &path, const QString &folder)
{
    if (!isRelative(path.toUtf8()))
        return path;
    return QDir::cleanPath(folder + u'/' + path);
}

FileBytes readFileBytes(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {{}, QCoreApplication::translate("PlaylistFile", "The file does not exist.")};
    if (info.isDir())
        return {{}, QCoreApplication::translate("PlaylistFile", "It is a folder, not a playlist file.")};
    if (!info.isFile())
        return {{}, QCoreApplication::translate("PlaylistFile", "It is not a regular file.")};
    if (info.size() > maxFileSize)
        return {{}, QCoreApplication::translate("PlaylistFile", "The file is too large to be a playlist.")};

    // Never blocking: what was checked above may have been swapped for a pipe.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, QCoreApplication::translate("PlaylistFile", "It is not a regular file.")};
    }
    BoundedRead whole = readBounded(fd, st.st_size, maxFileSize);
    ::close(fd);
    if (whole.error != 0)
        return {{}, QString::fromLocal8Bit(std::strerror(whole.error))};
    if (whole.tooLarge)
        return {{}, QCoreApplication::translate("PlaylistFile", "The file is too large to be a playlist.")};
    // No path holds a NUL character: such a file is binary, not a list of paths.
    if (std::memchr(whole.data.constData(), 0, size_t(whole.data.size())) != nullptr)
        return {{}, QCoreApplication::translate("PlaylistFile", "The file holds binary data, not a list of paths.")};
    return {std::move(whole.data), {}};
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A line with blanks around the name ("  /music/a.wav"): the name as written
// where it exists, else the name without the blanks where that one exists.
QString nameOfBlankedLine(const QString &line, const QString &folder)
{
    const QString asWritten = resolve(line, folder);
    const QString bare = line.trimmed();
    if (bare.isEmpty() || QFileInfo::exists(asWritten))
        return asWritten;
    const QString trimmed = resolve(bare, folder);
    return QFileInfo::exists(trimmed) ? trimmed : asWritten;
}

} // namespace

ReadResult read(const QString &fileName)
{
    FileBytes bytes = readFileBytes(fileName);
    if (!bytes.error.isEmpty())
        return {{}, bytes.error};
    // The file's bytes are the entries' bytes: the list points into them.
    const QByteArray data = std::move(bytes.data);
    const QString folder = QFileInfo(fileName).absolutePath();
    const bool utf8 = data.isValidUtf8();
    const QByteArrayView text = QByteArrayView(data).sliced(data.startsWith(bom) ? bom.size() : 0);
    const qsizetype skipped = data.size() - text.size();
    PathList paths;
    // One entry in every 64 bytes or fewer (a music library's paths are longer):
    // the list of entries is not moved while it fills.
    paths.reserve(data.size() / 64 + 16);
    const qsizetype block = paths.addBlock(data);
    LineDecoder decode;
    qsizetype tooLong = 0;
    qsizetype leftOut = 0;
    forEachLine(text, [&](qsizetype from, qsizetype to) {
        if (to - from > maxLineLength) {
            ++tooLong; // no path: left out, as a damaged line is
            return true;
        }
        const QByteArrayView line = text.sliced(from, to - from);
        if (!utf8 && !line.isValidUtf8()) {
            ++leftOut;
            return true;
        }
        if (isBlank(line.front()) || isBlank(line.back()))
            paths.append(nameOfBlankedLine(decode(line), folder));
        else if (isRelative(line))
            paths.append(QDir::cleanPath(folder + u'/' + decode(line)));
        else
            paths.appendFromBlock(block, skipped + from, to - from);
        return true;
    });
    // Nothing but lines too long for paths: no playlist at all.
    if (tooLong > 0 && paths.isEmpty())
        return {{}, QCoreApplication::translate("PlaylistFile", "The file holds a line too long to be a path.")};
    ReadResult result{paths, {}, leftOut};
    result.damaged = tooLong;
    return result;
}

QString write(const QString &fileName, const QStringList &paths)
{
    return write(fileName, PathList::fromStringList(paths));
}

QString write(const QString &fileName, const PathList &paths)
{
    return textfilesave::commit(writeUncommitted(fileName, paths));
}

Written writeUncommitted(const QString &fileName, const PathList &paths)
{
    // A line break would make one entry two when the file is read again.
    if (QString error = lineBreakError(paths); !error.isEmpty())
        return {nullptr, error};
    return textfilesave::writeUncommitted(
        fileName, [&paths](const textfilesave::Sink &sink) { return formatInPieces(paths, sink); });
}

} // namespace playlistfile

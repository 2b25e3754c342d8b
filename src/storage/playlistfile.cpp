#include "storage/playlistfile.h"

#include "storage/atomicfile.h"
#include "storage/boundedread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace playlistfile {

namespace {

constexpr QByteArrayView bom{"\xEF\xBB\xBF"};

// The first CR or LF from i on, or n.
qsizetype findLineEnd(const char *p, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask));
        i += 16;
    }
#endif
    while (i < n && p[i] != '\n' && p[i] != '\r')
        ++i;
    return i;
}

// The first byte from i on that is no CR or LF, or n.
qsizetype skipLineEnds(const char *p, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (ends != 0xFFFF)
            return i + __builtin_ctz(unsigned(~ends & 0xFFFF));
        i += 16;
    }
#endif
    while (i < n && (p[i] == '\n' || p[i] == '\r'))
        ++i;
    return i;
}

// Calls take(from, to) for every line of the text that is not empty (the
// reader skips empty lines, so a run of line ends is passed over at once).
template<typename Take>
void forEachLine(QByteArrayView data, Take take)
{
    const char *p = data.data();
    const qsizetype n = data.size();
    for (qsizetype start = skipLineEnds(p, 0, n); start < n;) {
        const qsizetype end = findLineEnd(p, start, n);
        if (!take(start, end))
            return;
        start = skipLineEnds(p, end, n);
    }
}

// Each line is decoded alone; a byte-order mark inside the file is text of
// its path (the default decoder would drop it, and a line of one would
// become an empty path).
struct LineDecoder
{
    QStringDecoder decode{QStringDecoder::System,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    QString operator()(QByteArrayView line) { return decode(line); }
};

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

bool isCharacterDevice(const QString &fileName)
{
    struct stat st{};
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

QString lineBreakError(const PathList &paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArrayView bytes = paths.utf8At(i);
        if (bytes.contains('\r') || bytes.contains('\n'))
            return QStringLiteral("The entry \"%1\" holds a line break, which a playlist file cannot hold.")
                .arg(paths.at(i).replace(u'\r', u' ').replace(u'\n', u' '));
    }
    return {};
}

// Hands the file's text to sink in pieces of a megabyte. The entries are
// UTF-8 already, which is the locale's encoding for Qt on Linux.
template<typename Sink>
bool formatInPieces(const PathList &paths, Sink sink)
{
    constexpr qsizetype piece = 1 << 20;
    QByteArray buf;
    buf.reserve(piece + 64 * 1024);
    // The reader drops one byte-order mark at the start: a first path that
    // begins with one gets another in front, so it reads back whole.
    if (!paths.isEmpty() && paths.utf8At(0).startsWith(bom))
        buf += bom;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        buf += paths.utf8At(i);
        buf += "\r\n";
        if (buf.size() >= piece) {
            if (!sink(QByteArrayView(buf)))
                return false;
            buf.clear();
        }
    }
    return buf.isEmpty() || sink(QByteArrayView(buf));
}

// Writes the text into a character device (/dev/null, /dev/full).
QString writeDevice(const QString &fileName, const PathList &paths)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    QString error;
    formatInPieces(paths, [&](QByteArrayView piece) {
        for (qsizetype done = 0; done < piece.size();) {
            const qint64 written = file.write(piece.data() + done, piece.size() - done);
            if (written <= 0) {
                error = file.errorString();
                return false;
            }
            done += written;
        }
        return true;
    });
    return error;
}

} // namespace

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

ReadResult read(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {{}, QStringLiteral("The file does not exist.")};
    if (info.isDir())
        return {{}, QStringLiteral("It is a folder, not a playlist file.")};
    if (!info.isFile())
        return {{}, QStringLiteral("It is not a regular file.")};
    if (info.size() > maxFileSize)
        return {{}, QStringLiteral("The file is too large to be a playlist.")};

    // Never blocking: what was checked above may have been swapped for a pipe.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, QStringLiteral("It is not a regular file.")};
    }
    // The file's bytes are the entries' bytes: the list points into them.
    BoundedRead whole = readBounded(fd, st.st_size, maxFileSize);
    ::close(fd);
    if (whole.error != 0)
        return {{}, QString::fromLocal8Bit(std::strerror(whole.error))};
    if (whole.tooLarge)
        return {{}, QStringLiteral("The file is too large to be a playlist.")};
    const QByteArray data = std::move(whole.data);
    // No path holds a NUL character: such a file is binary, not a list of paths.
    if (std::memchr(data.constData(), 0, size_t(data.size())) != nullptr)
        return {{}, QStringLiteral("The file holds binary data, not a list of paths.")};

    const bool utf8 = data.isValidUtf8();
    const QString folder = info.absolutePath();
    const QByteArrayView text = QByteArrayView(data).sliced(data.startsWith(bom) ? bom.size() : 0);
    const qsizetype skipped = data.size() - text.size();
    PathList paths;
    paths.reserve(data.size() / 80 + 16); // about one entry in every 80 bytes
    const qsizetype block = paths.addBlock(data);
    LineDecoder decode;
    bool tooLong = false;
    qsizetype leftOut = 0;
    forEachLine(text, [&](qsizetype from, qsizetype to) {
        if (to - from > maxLineLength) {
            tooLong = true;
            return false;
        }
        const QByteArrayView line = text.sliced(from, to - from);
        if (!utf8 && !line.isValidUtf8()) {
            ++leftOut;
            return true;
        }
        if (isRelative(line))
            paths.append(QDir::cleanPath(folder + u'/' + decode(line)));
        else
            paths.appendFromBlock(block, skipped + from, to - from);
        return true;
    });
    if (tooLong)
        return {{}, QStringLiteral("The file holds a line too long to be a path.")};
    return {paths, {}, leftOut};
}

QString write(const QString &fileName, const QStringList &paths)
{
    return write(fileName, PathList::fromStringList(paths));
}

QString write(const QString &fileName, const PathList &paths)
{
    Written written = writeUncommitted(fileName, paths);
    if (!written.error.isEmpty() || !written.file)
        return written.error;
    return written.file->commit() ? QString() : written.file->errorString();
}

Written writeUncommitted(const QString &fileName, const PathList &paths)
{
    // A line break would make one entry two when the file is read again.
    if (QString error = lineBreakError(paths); !error.isEmpty())
        return {nullptr, error};
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A device is written into, never replaced by a file. Anything else
        // (a pipe could block the program, a block device is a disk) is refused.
        if (!isCharacterDevice(fileName))
            return {nullptr, QStringLiteral("It is not a regular file.")};
        return {nullptr, writeDevice(fileName, paths)};
    }
    // A link to a list is kept: the file it leads to is replaced.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;
    // What an earlier save of this file left when it was killed.
    AtomicFile::removeStale(target);
    auto file = std::make_unique<AtomicFile>(target);
    if (!file->open() || !formatInPieces(paths, [&file](QByteArrayView piece) { return file->write(piece); }))
        return {nullptr, file->errorString()};
    return {std::move(file), {}};
}

} // namespace playlistfile

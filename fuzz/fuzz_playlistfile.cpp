// The .odv file reader on arbitrary files: the bytes are written to a file
// and read back through playlistfile::read, with its checks (kind of file,
// size, NUL bytes, lines too long). The first byte picks what the path is: the
// file itself, the file grown past the size limit by a hole, a folder or a
// pipe. Checked: a refusal says why and matches the rule it stands for; what
// is read is what parse() makes of the bytes, every path a non-empty line,
// and writing it gives a file that parses to the same list.
#include "fuzzcheck.h"
#include "storage/playlistfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

#include <sys/stat.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    CHECK(dir.isValid());
    return dir;
}

qsizetype longestLine(QByteArrayView data)
{
    qsizetype longest = 0, start = 0;
    for (qsizetype i = 0; i <= data.size(); ++i) {
        if (i == data.size() || data[i] == '\r' || data[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return longest;
}

enum class Kind { File, Huge, Folder, Pipe };

QString make(Kind kind, QByteArrayView bytes)
{
    const QString path = folder().filePath(QStringLiteral("list.odv"));
    QFile::remove(path);
    QDir(path).removeRecursively();
    switch (kind) {
    case Kind::Folder:
        CHECK(QDir().mkpath(path));
        break;
    case Kind::Pipe:
        CHECK(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case Kind::File:
    case Kind::Huge: {
        QFile file(path);
        CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size());
        if (kind == Kind::Huge)
            CHECK(file.resize(playlistfile::maxFileSize + 1)); // a hole: nothing more is written
        break;
    }
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Mostly plain files: the other kinds need no more than a few inputs.
    const Kind kind = data[0] < 240 ? Kind::File : Kind(1 + data[0] % 3);
    const QByteArrayView bytes(data + 1, qsizetype(size - 1));
    const QString path = make(kind, bytes);
    const playlistfile::ReadResult result = playlistfile::read(path);

    const bool plain = kind == Kind::File;
    const bool binary = bytes.contains('\0');
    // The reader gives the lines as written, relative ones resolved against
    // the file's folder; a line too long for a path is left out, and a name
    // with blanks (spaces, tabs) around it is the trimmed one where only that
    // one exists.
    const QString listFolder = QFileInfo(path).absolutePath();
    QStringList lines;
    for (const QString &line : playlistfile::parse(bytes)) {
        if (line.toUtf8().size() > playlistfile::maxLineLength)
            continue;
        const QString resolved = playlistfile::resolve(line, listFolder);
        const QString trimmed = playlistfile::resolve(line.trimmed(), listFolder);
        const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
        const bool blanked = !line.isEmpty() && (blank(line.front()) || blank(line.back()));
        lines.append(blanked && !QFileInfo::exists(resolved) && !line.trimmed().isEmpty() && QFileInfo::exists(trimmed)
                         ? trimmed
                         : resolved);
    }
    // Refused: what is no plain file, a binary one, or one whose every path
    // line is too long.
    // A UTF-8 byte order mark is no part of the first line.
    const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    const bool onlyLongLines = longestLine(text) > playlistfile::maxLineLength && lines.isEmpty();
    CHECK(result.ok() == (plain && !binary && !onlyLongLines));
    CHECK(result.ok() || (result.paths.isEmpty() && !result.error.isEmpty()));
    if (!result.ok())
        return 0;
    const QStringList paths = result.paths.toStringList();
    CHECK(paths == lines);
    for (const QString &entry : paths)
        CHECK(!entry.isEmpty() && !entry.contains(u'\r') && !entry.contains(u'\n'));
    // Written again by the real writer: the file holds what format() gives,
    // and that reads back as the same list.
    const QByteArray formatted = playlistfile::format(paths);
    CHECK(playlistfile::parse(formatted) == paths);
    const QString copy = folder().filePath(QStringLiteral("copy.odv"));
    CHECK(playlistfile::write(copy, result.paths).isEmpty());
    QFile written(copy);
    CHECK(written.open(QIODevice::ReadOnly) && written.readAll() == formatted);
    return 0;
}

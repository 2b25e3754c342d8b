#include "storage/playlistfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

#include <sys/stat.h>

namespace playlistfile {

QStringList parse(QByteArrayView data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // Each line is decoded alone; a byte-order mark inside the file is text
    // of its path (the default decoder would drop it, and a line of one
    // would become an empty path).
    QStringDecoder decode(QStringDecoder::System,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QStringList paths;
    qsizetype start = 0;
    const qsizetype size = data.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\r' && data[i] != '\n')
            continue;
        if (i > start)
            paths.append(decode(data.sliced(start, i - start)));
        if (i + 1 < size && data[i] == '\r' && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return paths;
}

QByteArray format(const QStringList &paths)
{
    QByteArray out;
    // The reader drops one byte-order mark at the start: a first path that
    // begins with one gets another in front, so it reads back whole.
    if (!paths.isEmpty() && paths.first().startsWith(QChar(0xFEFF)))
        out = "\xEF\xBB\xBF";
    for (const QString &path : paths) {
        out += path.toLocal8Bit();
        out += "\r\n";
    }
    return out;
}

static qsizetype longestLine(QByteArrayView data)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= data.size(); ++i) {
        if (i == data.size() || data[i] == '\r' || data[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return longest;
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

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    // Asks for what the file holds and a byte more (a read of the limit would
    // reserve all of it first), then on to the limit if the file grew since.
    QByteArray data = file.read(std::min(info.size(), maxFileSize) + 1);
    if (data.size() > info.size())
        data += file.read(maxFileSize + 1 - data.size());
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    if (data.size() > maxFileSize)
        return {{}, QStringLiteral("The file is too large to be a playlist.")};
    // No path holds a NUL character: such a file is binary, not a list of paths.
    if (data.contains('\0'))
        return {{}, QStringLiteral("The file holds binary data, not a list of paths.")};
    if (longestLine(data) > maxLineLength)
        return {{}, QStringLiteral("The file holds a line too long to be a path.")};
    return {parse(data), {}};
}

static bool isCharacterDevice(const QString &fileName)
{
    struct stat st{};
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Unbuffered, and again after a short write, so a full disk shows as the
// error of the write that failed (QSaveFile's commit() misses a short write
// of its own buffer and would put the cut file in place of the old one).
static QString writeAll(QFileDevice &file, const QByteArray &data)
{
    for (qsizetype done = 0; done < data.size();) {
        const qint64 written = file.write(data.constData() + done, data.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return {};
}

QString write(const QString &fileName, const QStringList &paths)
{
    // A line break would make one entry two when the file is read again.
    for (const QString &path : paths) {
        if (path.contains(u'\r') || path.contains(u'\n'))
            return QStringLiteral("The entry \"%1\" holds a line break, which a playlist file cannot hold.")
                .arg(QString(path).replace(u'\r', u' ').replace(u'\n', u' '));
    }
    const QByteArray data = format(paths);
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A device is written into, never replaced by a file. Anything else
        // (a pipe could block the program, a block device is a disk) is refused.
        if (!isCharacterDevice(fileName))
            return QStringLiteral("It is not a regular file.");
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return file.errorString();
        return writeAll(file, data);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const QString error = writeAll(file, data);
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace playlistfile

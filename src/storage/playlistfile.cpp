#include "storage/playlistfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace playlistfile {

QStringList parse(QByteArrayView data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringList paths;
    qsizetype start = 0;
    const qsizetype size = data.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\r' && data[i] != '\n')
            continue;
        if (i > start)
            paths.append(QString::fromLocal8Bit(data.sliced(start, i - start)));
        if (i + 1 < size && data[i] == '\r' && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return paths;
}

QByteArray format(const QStringList &paths)
{
    QByteArray out;
    for (const QString &path : paths) {
        out += path.toLocal8Bit();
        out += "\r\n";
    }
    return out;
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
    const QByteArray data = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    if (data.size() > maxFileSize)
        return {{}, QStringLiteral("The file is too large to be a playlist.")};
    return {parse(data), {}};
}

static QString writeAll(QFileDevice &file, const QByteArray &data)
{
    if (file.write(data) != data.size())
        return file.errorString();
    return {};
}

QString write(const QString &fileName, const QStringList &paths)
{
    const QByteArray data = format(paths);
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A device or pipe cannot be replaced atomically; write into it.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return file.errorString();
        QString error = writeAll(file, data);
        if (error.isEmpty() && !file.flush())
            error = file.errorString();
        return error;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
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

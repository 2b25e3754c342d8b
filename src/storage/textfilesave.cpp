#include "storage/textfilesave.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace textfilesave {

namespace {

bool isCharacterDevice(const QString &fileName)
{
    struct stat st{};
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Writes the text into a character device (/dev/null, /dev/full).
QString writeDevice(const QString &fileName, const Producer &produce)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    QString error;
    produce([&](QByteArrayView piece) {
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

namespace {

// Refused before a file is replaced: a file nobody may write (0444) is the
// user's way of keeping it as it is.
QString writeProtectionError(const QString &target)
{
    struct stat st = {};
    const QByteArray path = QFile::encodeName(target);
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    if ((st.st_mode & 0222) == 0 || ::access(path.constData(), W_OK) != 0)
        return QStringLiteral("The file is write-protected: it is not replaced.");
    return {};
}

} // namespace

Written writeUncommitted(const QString &fileName, const Producer &produce)
{
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A device is written into, never replaced by a file. Anything else
        // (a pipe could block the program, a block device is a disk) is refused.
        if (!isCharacterDevice(fileName))
            return {nullptr, QCoreApplication::translate("PlaylistFile", "It is not a regular file.")};
        return {nullptr, writeDevice(fileName, produce)};
    }
    // A link to a list is kept: the file it leads to is replaced.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;
    if (QString error = writeProtectionError(target); !error.isEmpty())
        return {nullptr, error};
    // What an earlier save of this file left when it was killed.
    AtomicFile::removeStale(target);
    auto file = std::make_unique<AtomicFile>(target);
    if (!file->open() || !produce([&file](QByteArrayView piece) { return file->write(piece); }))
        return {nullptr, file->errorString()};
    return {std::move(file), {}};
}

QString commit(Written written)
{
    if (!written.error.isEmpty() || !written.file)
        return written.error;
    return written.file->commit() ? QString() : written.file->errorString();
}

} // namespace textfilesave

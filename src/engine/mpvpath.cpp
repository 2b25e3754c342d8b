#include "mpvpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <optional>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

MpvPath refused(const QString &reason) { return {{}, reason, {}}; }

// A file of procfs or sysfs, wherever they are mounted.
bool isKernelFile(const QString &path)
{
    struct statfs fs = {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC;
}

MpvPath localFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return refused(QCoreApplication::translate("MpvPath", "It is a folder, not a media file."));
    if (!info.exists()) {
        // Qt reads each byte of a name that is not UTF-8 as U+FFFD and cannot
        // write it back: such a name reaches here as another, missing name.
        if (path.contains(QChar::ReplacementCharacter))
            return refused(
                QCoreApplication::translate("MpvPath",
                                            "The file does not exist, or its name is not valid UTF-8 text, which "
                                            "Ondavia cannot keep (rename the file to play it)."));
        return refused(QCoreApplication::translate("MpvPath", "The file does not exist."));
    }
    // A pipe may never deliver anything, a device never end.
    if (!info.isFile())
        return refused(QCoreApplication::translate("MpvPath", "It is a device or a pipe, not a media file."));
    // Nor may a "regular" file of the kernel's (its size says 0, its read may
    // wait for ever).
    if (isKernelFile(path))
        return refused(
            QCoreApplication::translate("MpvPath", "It is a file of the system (/proc, /sys), not a media file."));
    QByteArray bytes = QFile::encodeName(path);
    if (!bytes.startsWith('/'))
        bytes.prepend("./");
    return {bytes, {}, info.absoluteFilePath()};
}

// mpv reads "<anything without a slash>://" as an address of one of its
// sources, in any letter case: the scheme in lower case, none for a path.
std::optional<QString> schemeOf(const QString &path)
{
    const qsizetype schemeEnd = path.indexOf(QLatin1StringView("://"));
    if (schemeEnd < 0 || path.left(schemeEnd).contains(QLatin1Char('/')))
        return std::nullopt;
    return path.left(schemeEnd).toLower();
}

} // namespace

bool MpvPath::isWebAddress(const QString &path)
{
    const std::optional<QString> scheme = schemeOf(path);
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

MpvPath MpvPath::fromUserPath(const QString &path)
{
    if (path.isEmpty())
        return refused(QCoreApplication::translate("MpvPath", "No file name was given."));
    const std::optional<QString> scheme = schemeOf(path);
    if (!scheme)
        return localFile(path);
    if (isWebAddress(path))
        return {path.toUtf8(), {}, {}};
    if (*scheme == QLatin1StringView("file")) {
        const QUrl url(path);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return localFile(url.toLocalFile());
    }
    return refused(
        QCoreApplication::translate("MpvPath", "Addresses of this kind (%1://) are not opened.").arg(*scheme));
}

#include "storage/atomicfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QLatin1StringView savingMark{".saving-"};
constexpr int randomLength = 6;

QString randomSuffix()
{
    static constexpr char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < randomLength; ++i)
        out += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))]);
    return out;
}

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "NAME.saving-" and six letters or digits: a temporary file of this writer.
bool isOwnTemporary(QByteArrayView entry, QByteArrayView prefix)
{
    if (entry.size() != prefix.size() + randomLength || !entry.startsWith(prefix))
        return false;
    for (char c : entry.sliced(prefix.size()))
        if (!isAsciiAlnum(c))
            return false;
    return true;
}

} // namespace

AtomicFile::AtomicFile(QString target)
    : m_target(std::move(target))
{
}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::fail(const QString &what, int error)
{
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    cancel();
    return false;
}

bool AtomicFile::open()
{
    cancel();
    m_error.clear();
    struct stat old{};
    const QByteArray target = QFile::encodeName(m_target);
    const bool replacing = ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = m_target + savingMark + randomSuffix();
        const QByteArray path = QFile::encodeName(name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(QCoreApplication::translate("AtomicFile", "Cannot create a file beside \"%1\"").arg(m_target),
                        errno);
        }
        // Locked from the start; a cleaner that took the lock first (it then
        // removes the file) makes this save take another name.
        struct stat mine{}, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &mine) != 0 ||
            ::stat(path.constData(), &named) != 0 || mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_written = 0;
        m_temporary = name;
        if (replacing) {
            // The new file keeps the old one's permissions (and owner, where allowed).
            ::fchmod(fd, old.st_mode & 07777);
            if (old.st_uid != mine.st_uid || old.st_gid != mine.st_gid)
                [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        }
        return true;
    }
    m_error = QCoreApplication::translate("AtomicFile", "Cannot create a file beside \"%1\"").arg(m_target);
    return false;
}

bool AtomicFile::write(QByteArrayView data)
{
    if (m_fd < 0)
        return false;
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) // a write of nothing: the disk is full
            return fail(QCoreApplication::translate("AtomicFile", "Cannot write \"%1\"").arg(m_target),
                        n < 0 ? errno : ENOSPC);
        p += n;
        left -= n;
    }
    // The disk starts writing what is written while the rest is made, so the
    // sync at the commit waits for the last piece only.
    if (data.size() >= 256 * 1024)
        ::sync_file_range(m_fd, m_written, data.size(), SYNC_FILE_RANGE_WRITE);
    m_written += data.size();
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return false;
    if (::fdatasync(m_fd) != 0) {
        // A file system that cannot sync (EINVAL) has nothing to lose in a
        // crash; it tells its write errors at the close instead.
        if (errno != EINVAL)
            return fail(QCoreApplication::translate("AtomicFile", "Cannot write \"%1\"").arg(m_target), errno);
        if (::close(std::exchange(m_fd, -1)) != 0)
            return fail(QCoreApplication::translate("AtomicFile", "Cannot write \"%1\"").arg(m_target), errno);
    }
    // Renamed while the file is still locked, so that a cleaner (another
    // save of the target, in this process or another) cannot take it between
    // the sync and the rename.
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(QCoreApplication::translate("AtomicFile", "Cannot replace \"%1\"").arg(m_target), errno);
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1)); // synced: the close has nothing left to lose
    m_temporary.clear();
    // The rename is an entry of the folder: until the folder is synced, a
    // power cut can bring the old file back after the save was told done.
    return syncFolder();
}

bool AtomicFile::syncFolder()
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).path());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("Cannot sync the folder of \"%1\"").arg(m_target), errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // A file system that cannot sync a folder (EINVAL) keeps nothing to lose in it.
    if (rc != 0 && error != EINVAL)
        return fail(QStringLiteral("Cannot sync the folder of \"%1\"").arg(m_target), error);
    return true;
}

void AtomicFile::cancel()
{
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    m_temporary.clear();
}

void AtomicFile::removeStale(const QString &target)
{
    const QFileInfo info(target);
    const QByteArray dir = QFile::encodeName(info.path());
    const QByteArray ownPrefix = QFile::encodeName(info.fileName()) + QByteArray(savingMark.data(), savingMark.size());
    DIR *d = ::opendir(dir.constData());
    if (!d)
        return;
    const int dirFd = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        const QByteArrayView entry(e->d_name);
        if (!isOwnTemporary(entry, ownPrefix))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
        // A save that runs holds its file locked.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

#include "instance/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock every SingleInstance of the process shares.
struct ProcessLock
{
    std::unique_ptr<QLockFile> file;
    int holders = 0;
};

ProcessLock &processLock()
{
    static ProcessLock lock;
    return lock;
}

QString lockPath()
{
    return SingleInstance::folder() + QStringLiteral("/ondavia.lock");
}

// A lock file that could not be read: removed when no process holds it (a
// running instance keeps its lock file locked from the moment it makes it)
// and it is still the file that was looked at. True when it was removed, or
// was gone already.
bool removeIfUnheld(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat opened = {};
        struct stat named = {};
        if (::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            removed = ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

void tellUnavailable(const QString &path, QLockFile::LockError error)
{
    const char *reason = error == QLockFile::PermissionError ? "the folder is not writable" : "it could not be written";
    std::fprintf(stderr, "ondavia: the single-instance lock %s cannot be made (%s); this start runs without it\n",
                 QFile::encodeName(path).constData(), reason);
}

} // namespace

QString SingleInstance::folder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

bool SingleInstance::acquire()
{
    if (m_state == State::Held || m_state == State::Unavailable)
        return true;
    ProcessLock &shared = processLock();
    if (shared.holders > 0) {
        ++shared.holders;
        m_state = State::Held;
        return true;
    }

    const QString path = lockPath();
    auto lock = std::make_unique<QLockFile>(path);
    // A lock whose process is gone is stale at once. A running instance keeps
    // its lock file locked, so its lock is never taken, however old.
    lock->setStaleLockTime(5000);
    // An instance starting at this moment has written its lock within this time.
    const QDeadlineTimer deadline(1000);
    for (;;) {
        if (lock->tryLock(0)) {
            shared.file = std::move(lock);
            shared.holders = 1;
            m_state = State::Held;
            return true;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            tellUnavailable(path, lock->error());
            m_state = State::Unavailable;
            return true;
        }
        // tryLock() already removed a lock whose process is gone.
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock->getLockInfo(&pid, &host, &application)) {
            m_runningProcess = pid;
            m_state = State::HeldElsewhere;
            return false;
        }
        // Empty or unreadable: left by an instance killed while it wrote the
        // lock, or being written by one starting now.
        if (removeIfUnheld(path))
            continue;
        if (deadline.hasExpired()) {
            m_state = State::HeldElsewhere;
            return false;
        }
        QThread::msleep(20);
    }
}

SingleInstance::~SingleInstance()
{
    if (m_state != State::Held)
        return;
    ProcessLock &shared = processLock();
    if (--shared.holders == 0)
        shared.file.reset(); // unlocks and removes the file
}

#include "app/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString lockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/ondavia.lock");
}

} // namespace

SingleInstance::SingleInstance()
    : m_lock(lockPath())
{
    // A lock whose process is gone is stale at once. One that cannot even be
    // read (its process was killed while writing it) is stale once a few
    // seconds old; a running instance keeps its lock file locked, so its
    // lock is never taken, however old.
    m_lock.setStaleLockTime(5000);
}

bool SingleInstance::acquire()
{
    if (m_lock.isLocked())
        return true;
    if (m_lock.tryLock(0))
        return true;
    // tryLock() already removes a lock whose owner is dead; a lock it cannot
    // take means another instance runs.
    return false;
}

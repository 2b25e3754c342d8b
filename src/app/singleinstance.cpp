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
    // A lock is stale only when its process is gone; never time it out.
    m_lock.setStaleLockTime(0);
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

#include "app/startup/singleinstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString& dataRoot)
    : m_lock(QDir(dataRoot).filePath(QStringLiteral("nurvex.lock")))
{
    // A running copy may hold the lock for days: only a dead holder makes it stale.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

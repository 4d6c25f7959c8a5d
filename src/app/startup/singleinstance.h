#pragma once

#include <QLockFile>
#include <QString>

// One running copy per data root: the copy that holds the lock file runs,
// a second one is refused. A lock left by a copy that died is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& dataRoot);
    // True when this copy may run.
    bool acquire();

private:
    QLockFile m_lock;
};

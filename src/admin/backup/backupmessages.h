#pragma once

#include "admin/backup/backupservice.h"

#include <QString>

// What the backup dialog tells the user after a backup or a restore: one
// sentence per cause, adding that the shop's data was not changed when so.
namespace backupmessages {

// Empty for a result the dialog handles itself.
QString afterBackup(BackupService::Result result, const BackupService& service);
QString afterRestore(BackupService::Result result, const BackupService& service, const QString& fiscalYear);

// The question asked before restoring a backup of an older version.
QString olderBackupQuestion(const BackupService& service, const QString& fiscalYear);

} // namespace backupmessages

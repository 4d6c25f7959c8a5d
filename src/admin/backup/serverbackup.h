#pragma once

#include "admin/backup/backupservice.h"
#include "data/databaseserver.h"

#include <QMap>
#include <QSet>

// The backups of a shop on a PostgreSQL server: one dump (pg_dump's custom
// format, "<year>.pgdump" in the local folder, "BackupNV_<year>.pgdump" on a
// drive) holds the common schema and the year's, taken at one instant. It is
// placed, kept by date and copied to a drive as the files of a one-counter
// shop are.
//
// A restore builds a new database from the dump beside the shop's one, checks
// it, carries the other years over from the shop's database as they are, and
// only then puts it in the shop's database's place; the replaced database
// stays on the server under a dated name. It is refused while another
// counter is connected.
class ServerBackup
{
public:
    using Result = BackupService::Result;

    ServerBackup(const DatabaseServer& server, QString fiscalYear, QString localFolder,
                 BackupService::Progress progress, BackupService::FreeSpace freeSpace);

    Result backup(const QString& driveRoot);
    Result restore(const QString& driveRoot, const QString& generation);
    QString lastError() const { return m_error; }

    static QString localName(const QString& fiscalYear);
    static QString driveName(const QString& fiscalYear);

private:
    Result copyToDrive(const QString& local, const QString& driveRoot);
    bool restoreInto(const QString& dumpFile, const QString& live, const QString& fresh);
    bool carryOtherYears(const QString& live, const QString& fresh, const QSet<QString>& restored);
    bool checkRestored(const QString& fresh, const QMap<QString, qint64>& dumpedRows);
    Result putInPlace(const QString& live, const QString& fresh);
    bool failed(const QString& why);
    Result inUse(const QString& live);
    void percent(int value);
    void tick();

    DatabaseServer m_server;
    QString m_fiscalYear;
    QString m_localFolder;
    BackupService::Progress m_progress;
    BackupService::FreeSpace m_freeSpace;
    int m_gauge = 0;
    int m_gaugeCap = 0;
    QString m_error;
};

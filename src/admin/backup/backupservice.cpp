#include "admin/backup/backupservice.h"

#include "admin/backup/backupfiles.h"
#include "app/sharedstate.h"
#include "data/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

BackupService::BackupService(Database& db, const SharedState& state)
    : m_db(db), m_yearDb(state.YearDbPath), m_commonDb(state.CommonDbPath), m_fiscalYear(state.FiscalYear),
      m_progress([](qint64, qint64) {}), m_freeSpace([](const QString& root) {
          const QStorageInfo volume(root);
          return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
      })
{}

QString BackupService::localFolder() const
{
    // The database files sit in "DataBase" under the data folder; "BackUp" sits beside it.
    QDir dataRoot = QFileInfo(m_commonDb).absoluteDir();
    dataRoot.cdUp();
    return dataRoot.filePath(QStringLiteral("BackUp"));
}

QString BackupService::driveYearFile(const QString& driveRoot, const QString& fiscalYear)
{
    return QDir(driveRoot).filePath(QStringLiteral("BackupNV_") + fiscalYear + QStringLiteral(".Zip"));
}

QString BackupService::driveCommonFile(const QString& driveRoot)
{
    return QDir(driveRoot).filePath(QStringLiteral("BackupNV_database.Zip"));
}

BackupService::Result BackupService::backup(const QString& driveRoot)
{
    m_db.close();
    if (!QDir().mkpath(localFolder())) {
        m_error = QStringLiteral("cannot create %1").arg(localFolder());
        return Result::Failed;
    }
    const Result year = backUpOne(m_yearDb, m_fiscalYear + QStringLiteral(".Zip"),
                                  driveYearFile(driveRoot, m_fiscalYear), 10, Result::NoSpaceForYear);
    if (year != Result::Done)
        return year;
    const Result common = backUpOne(m_commonDb, QStringLiteral("database.Zip"), driveCommonFile(driveRoot),
                                    50, Result::NoSpaceForCommon);
    if (common != Result::Done)
        return common;
    percent(100);
    return Result::Done;
}

BackupService::Result BackupService::backUpOne(const QString& database, const QString& localName,
                                               const QString& driveFile, int gauge, Result noSpace)
{
    const QString local = QDir(localFolder()).filePath(localName);
    if (!backupfiles::compress(database, local, &m_error) ||
        !backupfiles::inflatesTo(local, database, &m_error))
        return Result::Failed;
    percent(gauge);
    const QString driveRoot = QFileInfo(driveFile).absolutePath();
    const qint64 free = m_freeSpace(driveRoot);
    if (free < 0) {
        m_error = QStringLiteral("cannot read the free space of %1").arg(driveRoot);
        return Result::Failed;
    }
    if (free < QFileInfo(local).size())
        return noSpace;
    if (!backupfiles::copy(local, driveFile, m_progress, &m_error) ||
        !backupfiles::inflatesTo(driveFile, database, &m_error))
        return Result::Failed;
    percent(gauge);
    return Result::Done;
}

BackupService::Result BackupService::restore(const QString& driveRoot)
{
    m_db.close();
    percent(10);
    const QString yearBackup = driveYearFile(driveRoot, m_fiscalYear);
    const QString commonBackup = driveCommonFile(driveRoot);
    if (!QFileInfo(yearBackup).isFile() || !QFileInfo(commonBackup).isFile())
        return Result::BackupMissing;
    if (!backupfiles::inflateAll({{yearBackup, m_yearDb}, {commonBackup, m_commonDb}}, &m_error))
        return Result::Failed;
    // A journal left by the replaced files would be played back into the restored ones.
    for (const QString& database : {m_yearDb, m_commonDb})
        QFile::remove(database + QStringLiteral("-journal"));
    percent(100);
    return Result::Done;
}

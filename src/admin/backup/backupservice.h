#pragma once

#include "data/fileswitch.h"

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class ServerBackup;

// Backs up the year and common database files of the logged-in fiscal year as
// compressed copies, first under "BackUp" in the data folder (always) and then
// at the root of a chosen drive, and restores both from the drive.
//
// On a PostgreSQL server the backup is one dump of the year and the common
// data instead (see ServerBackup); the steps and the results are the same.
//
// A backup copies each file through SQLite under a read lock, so a file is
// never copied in the middle of another connection's write; the copy must pass
// the checks a restore makes before anything earlier is replaced. The newest
// backup keeps the plain names; earlier ones are kept beside it by date.
class BackupService
{
public:
    enum class Result {
        Done,
        // The drive cannot take the year backup: nothing was written to it.
        NoSpaceForYear,
        // The drive cannot take the common backup: the backups on it were not changed.
        NoSpaceForCommon,
        // The data disk cannot take the local backup (or a restore's files):
        // no backup, and no database file, was replaced.
        NoSpaceLocal,
        BackupMissing,
        // A database could not be read or failed its checks: no backup was replaced.
        Unsound,
        Failed,
        // Another counter is connected to the shop's server: nothing was restored.
        InUse,
        // Restore refusals; refusedFile() names the backup. The shop's files were not changed.
        NotABackup,     // damaged, or not a backup of this program
        OtherShop,
        OtherYear,      // recordedYear() says which
        Newer,          // made by a newer program
        TooLarge,       // would inflate far beyond what the shop's files can be
        // This shop's backup from an older version, which does not record its
        // year: restored only once the user agrees (setAcceptOlderBackup).
        OlderBackup,
        // The restored files were written but not all moved into place: the
        // next start finishes the switch.
        Interrupted,
    };
    // The gauge: `value` of `maximum`, a percentage of the whole operation or
    // the bytes of a copy against the file's size.
    using Progress = std::function<void(qint64 value, qint64 maximum)>;
    using FreeSpace = std::function<qint64(const QString& driveRoot)>;

    // The logged-in fiscal year and the paths of its two files.
    struct Files
    {
        QString fiscalYear;
        QString yearDb;
        QString commonDb;
    };

    BackupService(Database& db, const Files& files);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Where the free space of a drive is read; the volume's own by default.
    // A negative value means it cannot be read, which fails the backup.
    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }
    // How long a backup waits for another program's write to end.
    void setBusyWait(int ms) { m_busyWaitMs = ms; }
    // Called before each file written or moved; tests stop the work there as a kill would.
    void setStepHook(fileswitch::StepHook hook) { m_hook = std::move(hook); }
    // The user agreed to restore this shop's backup of an older version (OlderBackup).
    void setAcceptOlderBackup(bool accept) { m_acceptOlder = accept; }

    // An empty `driveRoot` makes the local backup alone.
    Result backup(const QString& driveRoot);
    // `generation`: the solar date of an earlier backup, empty for the newest.
    Result restore(const QString& driveRoot, const QString& generation = QString());
    // The cause of the last failure, for the log.
    QString lastError() const { return m_error; }
    // The backup file a restore refused, and the fiscal year it records.
    QString refusedFile() const { return m_refusedFile; }
    QString recordedYear() const { return m_recordedYear; }
    // The files the last backup wrote, local ones first.
    QStringList writtenFiles() const { return m_written; }

    QString localFolder() const;
    // The backups on a drive that can be restored, newest first: "" for the
    // newest pair when it is there, then the dates of the earlier pairs.
    // `onServer`: the backups of a shop on a PostgreSQL server.
    static QStringList generationsOn(const QString& driveRoot, const QString& fiscalYear, bool onServer);
    static QString driveYearFile(const QString& driveRoot, const QString& fiscalYear, bool onServer);
    static QString driveCommonFile(const QString& driveRoot);

private:
    struct Piece;
    ServerBackup onServer() const;
    Result stageLocally(QList<Piece>& pieces);
    Result stageOnDrive(const QList<Piece>& pieces, const QString& driveRoot);
    Result commitBoth(const QList<Piece>& pieces, const QString& driveRoot);
    Result lackOfRoom(const QString& folder, qint64 needed);
    Result inflateStaged(const QString& backup, const QString& staged, const QString& live);
    Result judgeRestored(const QString& yearBackup, const QString& year, const QString& commonBackup,
                         const QString& common);
    Result refused(Result cause, const QString& file);
    bool failed(const QString& why);
    void step(const QString& what) const;
    void percent(int value) { m_progress(value, 100); }

    Database& m_db;
    QString m_yearDb;
    QString m_commonDb;
    QString m_fiscalYear;
    Progress m_progress;
    FreeSpace m_freeSpace;
    int m_busyWaitMs = 5000;
    fileswitch::StepHook m_hook;
    bool m_acceptOlder = false;
    QString m_error;
    QString m_refusedFile;
    QString m_recordedYear;
    QStringList m_written;
};

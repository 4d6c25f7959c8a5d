#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class ServerBackup;
struct SharedState;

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
        // The year backup is on the drive, the common one could not follow.
        NoSpaceForCommon,
        BackupMissing,
        // A database could not be read or failed its checks: no backup was replaced.
        Unsound,
        Failed,
        // Another counter is connected to the shop's server: nothing was restored.
        InUse,
    };
    // The gauge: `value` of `maximum`, a percentage of the whole operation or
    // the bytes of a copy against the file's size.
    using Progress = std::function<void(qint64 value, qint64 maximum)>;
    using FreeSpace = std::function<qint64(const QString& driveRoot)>;

    BackupService(Database& db, const SharedState& state);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Where the free space of a drive is read; the volume's own by default.
    // A negative value means it cannot be read, which fails the backup.
    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }
    // How long a backup waits for another program's write to end.
    void setBusyWait(int ms) { m_busyWaitMs = ms; }

    // An empty `driveRoot` makes the local backup alone.
    Result backup(const QString& driveRoot);
    // `generation`: the solar date of an earlier backup, empty for the newest.
    Result restore(const QString& driveRoot, const QString& generation = QString());
    // The cause of the last failure, for the log.
    QString lastError() const { return m_error; }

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
    bool takeSnapshots(QList<Piece>& pieces);
    bool compressSnapshots(QList<Piece>& pieces);
    bool placeLocally(const QList<Piece>& pieces);
    Result copyToDrive(const QList<Piece>& pieces, const QString& driveRoot);
    bool checkRestored(const QString& year, const QString& common);
    bool failed(const QString& why);
    void percent(int value) { m_progress(value, 100); }

    Database& m_db;
    QString m_yearDb;
    QString m_commonDb;
    QString m_fiscalYear;
    Progress m_progress;
    FreeSpace m_freeSpace;
    int m_busyWaitMs = 5000;
    QString m_error;
};

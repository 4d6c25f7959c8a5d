#pragma once

#include <QString>
#include <functional>

class Database;
struct SharedState;

// Backs up the year and common database files of the logged-in fiscal year as
// compressed copies, first under "BackUp" in the data folder and then at the
// root of a chosen drive, and restores both from the drive. Both database
// connections are closed first, so no copy is ever taken of a file in mid-write.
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
        Failed,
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

    Result backup(const QString& driveRoot);
    Result restore(const QString& driveRoot);
    // The cause of the last Failed, for the log.
    QString lastError() const { return m_error; }

    QString localFolder() const;
    static QString driveYearFile(const QString& driveRoot, const QString& fiscalYear);
    static QString driveCommonFile(const QString& driveRoot);

private:
    // Compresses `database` into the local folder, copies it to the drive and
    // checks both copies; the gauge shows `gauge` % once the file is compressed.
    Result backUpOne(const QString& database, const QString& localName, const QString& driveFile, int gauge,
                     Result noSpace);
    void percent(int value) { m_progress(value, 100); }

    Database& m_db;
    QString m_yearDb;
    QString m_commonDb;
    QString m_fiscalYear;
    Progress m_progress;
    FreeSpace m_freeSpace;
    QString m_error;
};

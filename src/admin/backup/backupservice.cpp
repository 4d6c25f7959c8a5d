#include "admin/backup/backupservice.h"

#include "admin/backup/backupfiles.h"
#include "admin/backup/drives.h"
#include "admin/backup/generations.h"
#include "admin/backup/serverbackup.h"
#include "app/sharedstate.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/databasefile.h"
#include "data/datafiletrust.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString CommonLocalName = QStringLiteral("database.Zip");
const QString CommonDriveName = QStringLiteral("BackupNV_database.Zip");

QString yearLocalName(const QString& fiscalYear)
{
    return fiscalYear + QStringLiteral(".Zip");
}

QString yearDriveName(const QString& fiscalYear)
{
    return QStringLiteral("BackupNV_") + fiscalYear + QStringLiteral(".Zip");
}

QString backupName(const QString& newestName, const QString& generation)
{
    return generation.isEmpty() ? newestName : generations::datedName(newestName, generation);
}

} // namespace

// One database file on its way into the backups.
struct BackupService::Piece
{
    QString database;
    dbfile::Kind kind;
    QString localName;
    QString driveName;
    QString snapshot; // the consistent copy, in the local folder until the backup ends
    QString compressed;
    QString pairId;
};

BackupService::BackupService(Database& db, const SharedState& state)
    : m_db(db), m_yearDb(state.YearDbPath), m_commonDb(state.CommonDbPath), m_fiscalYear(state.FiscalYear),
      m_progress([](qint64, qint64) {}), m_freeSpace(freeBytes)
{}

QString BackupService::localFolder() const
{
    // The database files sit in "DataBase" under the data folder; "BackUp" sits beside it.
    QDir dataRoot = QFileInfo(m_commonDb).absoluteDir();
    dataRoot.cdUp();
    return dataRoot.filePath(QStringLiteral("BackUp"));
}

QString BackupService::driveYearFile(const QString& driveRoot, const QString& fiscalYear, bool onServer)
{
    return QDir(driveRoot).filePath(onServer ? ServerBackup::driveName(fiscalYear)
                                             : yearDriveName(fiscalYear));
}

QString BackupService::driveCommonFile(const QString& driveRoot)
{
    return QDir(driveRoot).filePath(CommonDriveName);
}

QStringList BackupService::generationsOn(const QString& driveRoot, const QString& fiscalYear, bool onServer)
{
    const QDir drive(driveRoot);
    QStringList found;
    if (onServer) {
        if (QFileInfo::exists(driveYearFile(driveRoot, fiscalYear, true)))
            found << QString();
        return found +
               generations::datesOf(ServerBackup::driveName(fiscalYear), drive.entryList(QDir::Files));
    }
    if (QFileInfo::exists(driveYearFile(driveRoot, fiscalYear, false)) &&
        QFileInfo::exists(driveCommonFile(driveRoot)))
        found << QString();
    const QStringList files = drive.entryList(QDir::Files);
    const QStringList commonDates = generations::datesOf(CommonDriveName, files);
    for (const QString& date : generations::datesOf(yearDriveName(fiscalYear), files))
        if (commonDates.contains(date))
            found << date;
    return found;
}

ServerBackup BackupService::onServer() const
{
    return ServerBackup(m_db.server(), m_fiscalYear, localFolder(), m_progress, m_freeSpace);
}

bool BackupService::failed(const QString& why)
{
    m_error = why;
    return false;
}

BackupService::Result BackupService::backup(const QString& driveRoot)
{
    m_db.close();
    // On a server the local copy still goes to the data folder of this counter.
    if (QFileInfo(m_commonDb).isRelative()) {
        m_error = QStringLiteral("no data folder for the local backup (%1)").arg(m_commonDb);
        return Result::Failed;
    }
    const QString local = localFolder();
    if (!datafiles::makePrivateFolder(local)) {
        m_error = QStringLiteral("cannot create %1").arg(local);
        return Result::Failed;
    }
    if (m_db.onServer()) {
        ServerBackup server = onServer();
        const Result result = server.backup(driveRoot);
        m_error = server.lastError();
        return result;
    }
    QList<Piece> pieces = {
        {m_yearDb, dbfile::Kind::Year, yearLocalName(m_fiscalYear), yearDriveName(m_fiscalYear), {}, {}, {}},
        {m_commonDb, dbfile::Kind::Common, CommonLocalName, CommonDriveName, {}, {}, {}},
    };
    for (Piece& piece : pieces) {
        piece.snapshot =
            QDir(local).filePath(QLatin1Char('.') + piece.localName + QStringLiteral(".snapshot"));
        piece.compressed = QDir(local).filePath(QLatin1Char('.') + piece.localName + QStringLiteral(".new"));
    }
    const auto cleanUp = [&] {
        for (const Piece& piece : pieces) {
            QFile::remove(piece.snapshot);
            QFile::remove(piece.compressed);
        }
    };
    if (!takeSnapshots(pieces)) {
        cleanUp();
        return Result::Unsound;
    }
    if (!compressSnapshots(pieces) || !placeLocally(pieces)) {
        cleanUp();
        return Result::Failed;
    }
    const Result result = driveRoot.isEmpty() ? Result::Done : copyToDrive(pieces, driveRoot);
    cleanUp();
    if (result == Result::Done)
        percent(100);
    return result;
}

bool BackupService::takeSnapshots(QList<Piece>& pieces)
{
    for (Piece& piece : pieces)
        if (!dbfile::snapshot(piece.database, piece.snapshot, m_busyWaitMs, &m_error) ||
            !dbfile::check(piece.snapshot, piece.kind, &piece.pairId, &m_error))
            return false;
    if (!dbfile::belongTogether(pieces.at(0).pairId, pieces.at(1).pairId))
        return failed(QStringLiteral("%1 and %2 do not belong together").arg(m_yearDb, m_commonDb));
    return true;
}

bool BackupService::compressSnapshots(QList<Piece>& pieces)
{
    int gauge = 10;
    for (const Piece& piece : pieces) {
        if (!backupfiles::compress(piece.snapshot, piece.compressed, &m_error) ||
            !backupfiles::inflatesTo(piece.compressed, piece.snapshot, &m_error))
            return false;
        percent(gauge);
        gauge = 50;
    }
    return true;
}

bool BackupService::placeLocally(const QList<Piece>& pieces)
{
    const QDir local(localFolder());
    const QStringList names = {pieces.at(0).localName, pieces.at(1).localName};
    if (!backupfiles::keepNewestAsGeneration(local, names))
        return failed(QStringLiteral("cannot keep the earlier backup in %1").arg(local.path()));
    for (const Piece& piece : pieces)
        if (!backupfiles::replace(piece.compressed, local.filePath(piece.localName)))
            return failed(QStringLiteral("cannot replace %1").arg(local.filePath(piece.localName)));
    backupfiles::pruneGenerations(local, names);
    return true;
}

BackupService::Result BackupService::copyToDrive(const QList<Piece>& pieces, const QString& driveRoot)
{
    const QDir drive(driveRoot);
    const QStringList names = {pieces.at(0).driveName, pieces.at(1).driveName};
    const qint64 yearSize = QFileInfo(QDir(localFolder()).filePath(pieces.at(0).localName)).size();
    const qint64 free = m_freeSpace(driveRoot);
    if (free < 0) {
        m_error = QStringLiteral("cannot read the free space of %1").arg(driveRoot);
        return Result::Failed;
    }
    if (free < yearSize)
        return Result::NoSpaceForYear;
    if (!backupfiles::keepNewestAsGeneration(drive, names)) {
        m_error = QStringLiteral("cannot keep the earlier backup on %1").arg(driveRoot);
        return Result::Failed;
    }
    for (const Piece& piece : pieces) {
        const QString local = QDir(localFolder()).filePath(piece.localName);
        const QString target = drive.filePath(piece.driveName);
        if (&piece != &pieces.first() && m_freeSpace(driveRoot) < QFileInfo(local).size())
            return Result::NoSpaceForCommon;
        if (!backupfiles::copy(local, target, m_progress, &m_error) ||
            !backupfiles::inflatesTo(target, piece.snapshot, &m_error))
            return Result::Failed;
        percent(&piece == &pieces.first() ? 50 : 90);
    }
    backupfiles::pruneGenerations(drive, names);
    return Result::Done;
}

BackupService::Result BackupService::restore(const QString& driveRoot, const QString& generation)
{
    m_db.close();
    if (m_db.onServer()) {
        ServerBackup server = onServer();
        const Result result = server.restore(driveRoot, generation);
        m_error = server.lastError();
        return result;
    }
    percent(10);
    const QDir drive(driveRoot);
    const QString yearBackup = drive.filePath(backupName(yearDriveName(m_fiscalYear), generation));
    const QString commonBackup = drive.filePath(backupName(CommonDriveName, generation));
    if (!QFileInfo(yearBackup).isFile() || !QFileInfo(commonBackup).isFile())
        return Result::BackupMissing;
    // Inflated beside the live files first: they are replaced only by files that passed every check.
    const QString year = m_yearDb + QStringLiteral(".restore");
    const QString common = m_commonDb + QStringLiteral(".restore");
    const bool ready = backupfiles::inflateAll({{yearBackup, year}, {commonBackup, common}}, &m_error) &&
                       checkRestored(year, common);
    if (ready) {
        // A journal left by the replaced files would be played back into the restored ones.
        for (const QString& database : {m_yearDb, m_commonDb})
            QFile::remove(database + QStringLiteral("-journal"));
    }
    const bool replaced =
        ready && backupfiles::replace(year, m_yearDb) && backupfiles::replace(common, m_commonDb);
    QFile::remove(year);
    QFile::remove(common);
    if (!replaced) {
        if (ready)
            m_error = QStringLiteral("cannot replace the database files");
        return Result::Failed;
    }
    percent(100);
    return Result::Done;
}

bool BackupService::checkRestored(const QString& year, const QString& common)
{
    QString yearPair;
    QString commonPair;
    if (!dbfile::check(year, dbfile::Kind::Year, &yearPair, &m_error) ||
        !dbfile::check(common, dbfile::Kind::Common, &commonPair, &m_error))
        return false;
    if (!dbfile::belongTogether(yearPair, commonPair))
        return failed(QStringLiteral("the year backup and the common backup do not belong together"));
    return true;
}

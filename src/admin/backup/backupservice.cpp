#include "admin/backup/backupservice.h"

#include "admin/backup/backupfiles.h"
#include "admin/backup/drives.h"
#include "admin/backup/generations.h"
#include "admin/backup/serverbackup.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/databasefile.h"
#include "data/datafiletrust.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

// A restored file may be this many times its live file's (or its backup's) size
// and no more: a real database compresses far less; a stream that inflates
// further was made to fill the disk.
constexpr qint64 GrowthOverLive = 20;
constexpr qint64 GrowthOverBackup = 100;
constexpr qint64 SmallestLimit = 64LL * 1024 * 1024;
// Left free on the data disk by a restore: the program must still be able to write its files.
constexpr qint64 KeptFree = 16LL * 1024 * 1024;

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
    QString snapshot;   // the consistent copy, staged in the local folder until the backup ends
    QString compressed; // staged in the local folder under localName
};

BackupService::BackupService(Database& db, const Files& files)
    : m_db(db), m_yearDb(files.yearDb), m_commonDb(files.commonDb), m_fiscalYear(files.fiscalYear),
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
    // A backup stopped half way is finished first, so each name listed holds a whole pair.
    QString error;
    if (!onServer && !fileswitch::recover(driveRoot, &error))
        qWarning().noquote() << "cannot finish the backup stopped on" << driveRoot << ":" << error;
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

void BackupService::step(const QString& what) const
{
    if (m_hook)
        m_hook(what);
}

BackupService::Result BackupService::backup(const QString& driveRoot)
{
    m_db.close();
    m_written.clear();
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
        if (result == Result::Done || result == Result::NoSpaceForYear)
            m_written << QDir(local).filePath(ServerBackup::localName(m_fiscalYear));
        if (result == Result::Done && !driveRoot.isEmpty())
            m_written << QDir(driveRoot).filePath(ServerBackup::driveName(m_fiscalYear));
        return result;
    }
    if (!fileswitch::begin(local, &m_error, m_hook))
        return Result::Failed;
    const QString staging = fileswitch::stagingFolder(local);
    QList<Piece> pieces = {
        {m_yearDb, dbfile::Kind::Year, yearLocalName(m_fiscalYear), yearDriveName(m_fiscalYear), {}, {}},
        {m_commonDb, dbfile::Kind::Common, CommonLocalName, CommonDriveName, {}, {}},
    };
    for (Piece& piece : pieces) {
        piece.snapshot = QDir(staging).filePath(piece.localName + QStringLiteral(".snapshot"));
        piece.compressed = QDir(staging).filePath(piece.localName);
    }
    const Result staged = stageLocally(pieces);
    if (staged != Result::Done) {
        fileswitch::discard(local);
        return staged;
    }
    // A drive that cannot take the backup still leaves the local one made.
    const Result onDrive = driveRoot.isEmpty() ? Result::Done : stageOnDrive(pieces, driveRoot);
    const Result committed = commitBoth(pieces, onDrive == Result::Done ? driveRoot : QString());
    fileswitch::discard(local);
    if (committed != Result::Done)
        return committed;
    if (onDrive == Result::Done)
        percent(100);
    return onDrive;
}

BackupService::Result BackupService::lackOfRoom(const QString& folder, qint64 needed)
{
    const qint64 free = m_freeSpace(folder);
    return free >= 0 && free < needed ? Result::NoSpaceLocal : Result::Failed;
}

BackupService::Result BackupService::stageLocally(QList<Piece>& pieces)
{
    QString pairIds[2];
    int gauge = 10;
    for (int i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces.at(i);
        step(QStringLiteral("write ") + QFileInfo(piece.snapshot).fileName());
        if (!dbfile::snapshot(piece.database, piece.snapshot, m_busyWaitMs, &m_error))
            // A full disk is no fault of the database: it is not called damaged.
            return lackOfRoom(localFolder(), QFileInfo(piece.database).size()) == Result::NoSpaceLocal
                       ? Result::NoSpaceLocal
                       : Result::Unsound;
        if (!dbfile::check(piece.snapshot, piece.kind, &pairIds[i], &m_error))
            return Result::Unsound;
        step(QStringLiteral("write ") + piece.localName);
        if (!backupfiles::compress(piece.snapshot, piece.compressed, &m_error))
            return lackOfRoom(localFolder(), QFileInfo(piece.snapshot).size());
        if (!backupfiles::inflatesTo(piece.compressed, piece.snapshot, &m_error))
            return Result::Failed;
        percent(gauge);
        gauge = 50;
    }
    if (!dbfile::belongTogether(pairIds[0], pairIds[1])) {
        failed(QStringLiteral("%1 and %2 do not belong together").arg(m_yearDb, m_commonDb));
        return Result::Unsound;
    }
    return Result::Done;
}

// The new pair goes to the drive's staging folder first: the backups on the
// drive are replaced only once both files are there and read back whole.
BackupService::Result BackupService::stageOnDrive(const QList<Piece>& pieces, const QString& driveRoot)
{
    if (!fileswitch::recover(driveRoot, &m_error, m_hook))
        return Result::Failed;
    for (const Piece& piece : pieces) {
        const qint64 free = m_freeSpace(driveRoot);
        if (free < 0) {
            m_error = QStringLiteral("cannot read the free space of %1").arg(driveRoot);
            return Result::Failed;
        }
        if (free < QFileInfo(piece.compressed).size()) {
            fileswitch::discard(driveRoot);
            return &piece == &pieces.first() ? Result::NoSpaceForYear : Result::NoSpaceForCommon;
        }
        if (&piece == &pieces.first() && !fileswitch::begin(driveRoot, &m_error, m_hook))
            return Result::Failed;
        const QString staged = QDir(fileswitch::stagingFolder(driveRoot)).filePath(piece.driveName);
        step(QStringLiteral("write ") + piece.driveName);
        if (!backupfiles::copy(piece.compressed, staged, m_progress, &m_error) ||
            !backupfiles::inflatesTo(staged, piece.snapshot, &m_error)) {
            fileswitch::discard(driveRoot);
            return Result::Failed;
        }
        percent(&piece == &pieces.first() ? 50 : 90);
    }
    return Result::Done;
}

// The local pair is switched first, then the drive's: a stop in between leaves
// the drive's backups as they were, each folder whole.
BackupService::Result BackupService::commitBoth(const QList<Piece>& pieces, const QString& driveRoot)
{
    const QDir local(localFolder());
    const QStringList localNames = {pieces.at(0).localName, pieces.at(1).localName};
    if (!fileswitch::commit(local.path(), backupfiles::newestReplaced(local, localNames), &m_error, m_hook))
        return Result::Failed;
    backupfiles::pruneGenerations(local, localNames);
    for (const QString& name : localNames)
        m_written << local.filePath(name);
    if (driveRoot.isEmpty())
        return Result::Done;
    const QDir drive(driveRoot);
    const QStringList driveNames = {pieces.at(0).driveName, pieces.at(1).driveName};
    if (!fileswitch::commit(driveRoot, backupfiles::newestReplaced(drive, driveNames), &m_error, m_hook))
        return Result::Failed;
    backupfiles::pruneGenerations(drive, driveNames);
    for (const QString& name : driveNames)
        m_written << drive.filePath(name);
    return Result::Done;
}

BackupService::Result BackupService::restore(const QString& driveRoot, const QString& generation)
{
    m_db.close();
    m_refusedFile.clear();
    m_recordedYear.clear();
    if (m_db.onServer()) {
        ServerBackup server = onServer();
        const Result result = server.restore(driveRoot, generation);
        m_error = server.lastError();
        return result;
    }
    percent(10);
    // A backup stopped half way on the drive is finished first, so its names hold whole pairs.
    if (!fileswitch::recover(driveRoot, &m_error, m_hook))
        return Result::Failed;
    const QDir drive(driveRoot);
    const QString yearBackup = drive.filePath(backupName(yearDriveName(m_fiscalYear), generation));
    const QString commonBackup = drive.filePath(backupName(CommonDriveName, generation));
    if (!QFileInfo(yearBackup).isFile() || !QFileInfo(commonBackup).isFile())
        return Result::BackupMissing;
    // Inflated beside the live files first: they are replaced, both in one
    // switch, only by files that passed every check.
    const QString dataFolder = QFileInfo(m_yearDb).absolutePath();
    if (!fileswitch::begin(dataFolder, &m_error, m_hook))
        return Result::Failed;
    const QString staging = fileswitch::stagingFolder(dataFolder);
    const QString yearName = QFileInfo(m_yearDb).fileName();
    const QString commonName = QFileInfo(m_commonDb).fileName();
    const QString year = QDir(staging).filePath(yearName);
    const QString common = QDir(staging).filePath(commonName);
    Result result = inflateStaged(yearBackup, year, m_yearDb);
    if (result == Result::Done)
        result = inflateStaged(commonBackup, common, m_commonDb);
    if (result == Result::Done)
        result = judgeRestored(yearBackup, year, commonBackup, common);
    if (result != Result::Done) {
        fileswitch::discard(dataFolder);
        return result;
    }
    if (!fileswitch::commit(dataFolder, {{yearName, yearName, {}}, {commonName, commonName, {}}}, &m_error,
                            m_hook))
        return QFileInfo::exists(staging) ? Result::Interrupted : Result::Failed;
    percent(100);
    return Result::Done;
}

BackupService::Result BackupService::refused(Result cause, const QString& file)
{
    m_refusedFile = file;
    if (m_error.isEmpty())
        m_error = file;
    return cause;
}

BackupService::Result BackupService::inflateStaged(const QString& backup, const QString& staged,
                                                   const QString& live)
{
    const qint64 limit = std::max({QFileInfo(live).size() * GrowthOverLive,
                                   QFileInfo(backup).size() * GrowthOverBackup, SmallestLimit});
    const qint64 free = m_freeSpace(QFileInfo(staged).absolutePath());
    const qint64 room = free < 0 ? std::numeric_limits<qint64>::max() : free - KeptFree;
    step(QStringLiteral("write ") + QFileInfo(staged).fileName());
    switch (backupfiles::inflateCapped(backup, staged, limit, room, &m_error)) {
    case backupfiles::Inflated::Whole:
        return Result::Done;
    case backupfiles::Inflated::Damaged:
        return refused(Result::NotABackup, backup);
    case backupfiles::Inflated::TooLarge:
        return refused(Result::TooLarge, backup);
    case backupfiles::Inflated::NoSpace:
        return refused(Result::NoSpaceLocal, backup);
    case backupfiles::Inflated::Failed:
        break;
    }
    return Result::Failed;
}

BackupService::Result BackupService::judgeRestored(const QString& yearBackup, const QString& year,
                                                   const QString& commonBackup, const QString& common)
{
    const dbfile::Marks yearMarks = dbfile::inspect(year, dbfile::Kind::Year, &m_error);
    const dbfile::Marks commonMarks = dbfile::inspect(common, dbfile::Kind::Common, &m_error);
    for (const auto& [marks, backup] : {std::pair{yearMarks, yearBackup}, std::pair{commonMarks, commonBackup}}) {
        if (marks.fault == dbfile::Marks::Fault::Newer)
            return refused(Result::Newer, backup);
        if (marks.fault != dbfile::Marks::Fault::None)
            return refused(Result::NotABackup, backup);
    }
    const QString shop = dbfile::shopOf(m_commonDb, m_yearDb);
    if (!shop.isEmpty() && !commonMarks.pairId.isEmpty() && commonMarks.pairId != shop)
        return refused(Result::OtherShop, commonBackup);
    if (!yearMarks.pairId.isEmpty() && yearMarks.pairId != commonMarks.pairId)
        return refused(Result::OtherShop, yearBackup);
    if (!yearMarks.fiscalYear.isEmpty() && yearMarks.fiscalYear != m_fiscalYear) {
        m_recordedYear = yearMarks.fiscalYear;
        return refused(Result::OtherYear, yearBackup);
    }
    // Made before files recorded their shop and year: only the user can say whose it is.
    const bool unmarked =
        commonMarks.pairId.isEmpty() || yearMarks.pairId.isEmpty() || yearMarks.fiscalYear.isEmpty();
    if (unmarked && !m_acceptOlder)
        return refused(Result::OlderBackup, yearBackup);
    return Result::Done;
}

/*
 * Makes, copies and restores one year's dump of a shop's PostgreSQL database. A backup is dumped
 * beside its final name, moved into place and, when a drive is given, copied there and read back.
 * A restore runs restoreInto, carryOtherYears, checkRestored and putInPlace in that order on a
 * second database, so the live one is only read until the two renames at the end. The steps share
 * m_error, which explains a failure, and the pair m_gauge and m_gaugeCap, which drive the progress
 * bar. Connections are opened per step through Session, because PostgreSQL refuses to rename or
 * drop a database that still has one.
 */
#include "admin/backup/serverbackup.h"

#include "admin/backup/backupfiles.h"
#include "admin/backup/generations.h"
#include "admin/backup/pgtools.h"
#include "data/database.h"
#include "data/databasefile.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Where databases are created, renamed and dropped from: never the shop's own.
const QString kMaintenanceDatabase = QStringLiteral("postgres");

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
// Quoting also keeps the case of the name, which PostgreSQL would otherwise fold to lower case.
QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Works on its own copy, so the caller's server keeps the database name it had.
DatabaseServer onDatabase(DatabaseServer server, const QString& database)
{
    server.name = database;
    return server;
}

// A connection of its own to one database of the server, for one step.
class Session
{
public:
    // An empty database name keeps the one the server settings already carry. The connection is
    // named after the database, so two Sessions to the same database should not be alive at once;
    // the callers end one before they open the next. Throws DbError when the server cannot be
    // reached.
    Session(const DatabaseServer& server, const QString& database)
        : m_db(QStringLiteral("nurvex-backup-") + database)
    {
        m_db.setServer(database.isEmpty() ? server : onDatabase(server, database));
        QString error;
        if (!m_db.openServerSession(&error))
            throw DbError(error);
    }
    // The handle belongs to the Session and must not be used after it is gone. A temporary Session
    // lasts to the end of the full expression, which is enough for one query.
    QSqlDatabase sql() const { return m_db.handle(); }

private:
    Database m_db;
};

// Other counters only: the server's own workers, such as autovacuum, also
// appear connected to a database now and then.
qint64 othersConnected(const QSqlDatabase& maintenance, const QString& database)
{
    return scalar(maintenance,
                  QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = :db"
                                 " AND pid <> pg_backend_pid() AND backend_type = 'client backend'"),
                  {{QStringLiteral("db"), database}})
        .toLongLong();
}

// The pattern is anchored at both ends: year_1403 is found, year_14030 and year_1403_old are not.
QStringList yearSchemas(const QSqlDatabase& db)
{
    QStringList found;
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ '^year_[0-9]{4}$'"
                                  " ORDER BY nspname"));
    while (query.next())
        found << query.value(0).toString();
    return found;
}

// to_regclass gives null instead of an error for a missing table, which ends up here as an empty
// string. The name is passed unquoted, so it is folded to lower case just as in plain SQL:
// common.UsersAccount finds usersaccount.
bool tableExists(const QSqlDatabase& db, const QString& schemaName, const QString& table)
{
    return !scalar(db, QStringLiteral("SELECT to_regclass(:t)"),
                   {{QStringLiteral("t"), schemaName + QLatin1Char('.') + table}})
                .toString()
                .isEmpty();
}

// A schema is one this program can open: the tables of its kind, and a version
// from 1 up to the program's own.
void checkSchema(const QSqlDatabase& db, const QString& schemaName, const QStringList& tables, int newest)
{
    if (!tableExists(db, schemaName, QLatin1String(schema::kServerVersionTable)))
        throw DbError(QStringLiteral("%1 has no version").arg(schemaName));
    const int version = scalar(db, QStringLiteral("SELECT max(version) FROM %1.%2")
                                       .arg(schemaName, QLatin1String(schema::kServerVersionTable)))
                            .toInt();
    // An empty version table gives a null maximum, which reads as 0 and is refused here too.
    if (version < 1 || version > newest)
        throw DbError(QStringLiteral("%1 has version %2, not between 1 and %3")
                          .arg(schemaName)
                          .arg(version)
                          .arg(newest));
    for (const QString& table : tables)
        if (!tableExists(db, schemaName, table))
            throw DbError(QStringLiteral("the table %1.%2 is missing").arg(schemaName, table));
}

// The first table of `schemas` whose rows differ in number from the dump's,
// or one the dump has rows for that is not there; empty when all agree. The
// names are the server's own: nothing read from the dump becomes SQL.
QString tableWithOtherRows(const QSqlDatabase& db, const QStringList& schemas,
                           QMap<QString, qint64> dumpedRows)
{
    for (const QString& schemaName : schemas) {
        QSqlQuery tables = runSql(db,
                                  QStringLiteral("SELECT table_name FROM information_schema.tables"
                                                 " WHERE table_schema = :s AND table_type = 'BASE TABLE'"),
                                  {{QStringLiteral("s"), schemaName}});
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString& table : names) {
            const QString name = schemaName + QLatin1Char('.') + table;
            const qint64 rows = scalar(db, QStringLiteral("SELECT count(*) FROM %1.%2")
                                               .arg(quotedName(schemaName), quotedName(table)))
                                    .toLongLong();
            // take() returns 0 for a table the dump counted no rows for, so an empty table agrees
            // with a missing count. It also removes the entry, which leaves in dumpedRows just the
            // tables that were not met in the database.
            if (rows != dumpedRows.take(name))
                return name;
        }
    }
    // What is left was counted in the dump but not found. The part before the first dot is the
    // schema, so an entry such as year_1402.x is ignored when only common and year_1403 are
    // compared.
    for (auto it = dumpedRows.cbegin(); it != dumpedRows.cend(); ++it)
        if (schemas.contains(it.key().section(QLatin1Char('.'), 0, 0)))
            return it.key();
    return QString();
}

// Empty when the table is not there; checkRestored leaves it to belongTogether to judge the two
// ids.
QString pairIdOf(const QSqlDatabase& db, const QString& schemaName, const char* table)
{
    if (!tableExists(db, schemaName, QLatin1String(table)))
        return QString();
    return scalar(db,
                  QStringLiteral("SELECT pair_id FROM %1.%2 LIMIT 1").arg(schemaName, QLatin1String(table)))
        .toString();
}

} // namespace

// Opens no connection yet. The progress callback is used by percent(), tick() and the copy to the
// drive, the free space callback only before that copy.
ServerBackup::ServerBackup(const DatabaseServer& server, QString fiscalYear, QString localFolder,
                           BackupService::Progress progress, BackupService::FreeSpace freeSpace)
    : m_server(server), m_fiscalYear(std::move(fiscalYear)), m_localFolder(std::move(localFolder)),
      m_progress(std::move(progress)), m_freeSpace(std::move(freeSpace))
{}

QString ServerBackup::localName(const QString& fiscalYear)
{
    return fiscalYear + QStringLiteral(".pgdump");
}

// restore() looks for this same name, or its dated form, so a change here would hide the backups
// already on the drives.
QString ServerBackup::driveName(const QString& fiscalYear)
{
    return QStringLiteral("BackupNV_") + fiscalYear + QStringLiteral(".pgdump");
}

// Returns false so that a check can record its reason and leave in one statement.
bool ServerBackup::failed(const QString& why)
{
    m_error = why;
    return false;
}

// Used twice in a restore: before the new database is built, and again just before the swap, since
// a counter may have connected in the meantime.
ServerBackup::Result ServerBackup::inUse(const QString& live)
{
    m_error = QStringLiteral("other connections to %1 are open").arg(live);
    return Result::InUse;
}

// Sets the point from which tick() creeps on. Callers set m_gaugeCap next to it, below the value
// the following step starts with.
void ServerBackup::percent(int value)
{
    m_gauge = value;
    m_progress(value, 100);
}

// A tool gives no measure of its progress: the gauge creeps on to the end of
// the step, so the user sees the work going on.
void ServerBackup::tick()
{
    // One call in ten moves the gauge, and it stops at the cap: from 5 with a cap of 45 it takes
    // 400 calls to get there. The callback still runs on every call.
    static int calls = 0;
    if (++calls % 10 == 0 && m_gauge < m_gaugeCap)
        ++m_gauge;
    m_progress(m_gauge, 100);
}

ServerBackup::Result ServerBackup::backup(const QString& driveRoot)
{
    const QDir local(m_localFolder);
    // For 1403 the dump goes to .1403.pgdump.snapshot in the same folder, so a half-written dump
    // never carries the name of a finished backup.
    const QString dumpFile =
        local.filePath(QLatin1Char('.') + localName(m_fiscalYear) + QStringLiteral(".snapshot"));
    percent(5);
    m_gaugeCap = 45;
    const bool dumped = pgtools::dump(
        m_server, {QStringLiteral("common"), yearSchemaName(m_fiscalYear)}, dumpFile, [this] { tick(); },
        &m_error);
    if (!dumped) {
        QFile::remove(dumpFile);
        return Result::Unsound;
    }
    const QStringList names{localName(m_fiscalYear)};
    // The backup already there has to be kept under its date before the new one takes its name; if
    // that fails, replace() is not tried.
    const bool placed = backupfiles::keepNewestAsGeneration(local, names) &&
                        backupfiles::replace(dumpFile, local.filePath(names.first()));
    if (!placed) {
        QFile::remove(dumpFile);
        m_error = QStringLiteral("cannot replace %1").arg(local.filePath(names.first()));
        return Result::Failed;
    }
    // Old generations are thinned out only once the new backup is in place.
    backupfiles::pruneGenerations(local, names);
    percent(50);
    // A failure on the drive is returned as the result, but the local backup made above stays.
    const Result result =
        driveRoot.isEmpty() ? Result::Done : copyToDrive(local.filePath(names.first()), driveRoot);
    if (result == Result::Done)
        percent(100);
    return result;
}

ServerBackup::Result ServerBackup::copyToDrive(const QString& local, const QString& driveRoot)
{
    const QDir drive(driveRoot);
    const QStringList names{driveName(m_fiscalYear)};
    const qint64 free = m_freeSpace(driveRoot);
    if (free < 0) {
        m_error = QStringLiteral("cannot read the free space of %1").arg(driveRoot);
        return Result::Failed;
    }
    // Compared with the full size of the new dump: nothing is credited for backups already on the
    // drive, as the newest of them is to be kept. Exactly enough space passes.
    if (free < QFileInfo(local).size())
        return Result::NoSpaceForYear;
    if (!backupfiles::keepNewestAsGeneration(drive, names)) {
        m_error = QStringLiteral("cannot keep the earlier backup on %1").arg(driveRoot);
        return Result::Failed;
    }
    // check() fills a counter, but here only its verdict matters; the counts serve restoreInto.
    pgtools::DumpCounter counter;
    m_gaugeCap = 95;
    // The file on the drive is the one checked, not its local source, so a copy that was damaged
    // on the way is noticed. Pruning comes after this, and a failed copy therefore costs no older
    // generation.
    if (!backupfiles::copy(local, drive.filePath(names.first()), m_progress, &m_error) ||
        !pgtools::check(
            drive.filePath(names.first()), m_server, [this] { tick(); }, &counter, &m_error))
        return Result::Failed;
    backupfiles::pruneGenerations(drive, names);
    return Result::Done;
}

ServerBackup::Result ServerBackup::restore(const QString& driveRoot, const QString& generation)
{
    // An empty generation means the newest backup; otherwise the dated name of that generation is
    // looked up.
    const QString newest = driveName(m_fiscalYear);
    const QString dumpFile =
        QDir(driveRoot).filePath(generation.isEmpty() ? newest : generations::datedName(newest, generation));
    if (!QFileInfo(dumpFile).isFile())
        return Result::BackupMissing;
    percent(10);
    try {
        // The server is asked for the name, since the renames and the connection count need the
        // database really in use.
        const QString live =
            scalar(Session(m_server, QString()).sql(), QStringLiteral("SELECT current_database()"))
                .toString();
        const QString fresh = live + QStringLiteral("_restoring");
        {
            // This block closes the maintenance connection before the long restore. No Transaction
            // is opened, because PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside one.
            Session maintenance(m_server, kMaintenanceDatabase);
            if (othersConnected(maintenance.sql(), live) > 0)
                return inUse(live);
            // A restore broken off earlier may have left its database behind.
            runSql(maintenance.sql(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(fresh)));
            runSql(maintenance.sql(), QStringLiteral("CREATE DATABASE %1").arg(quotedName(fresh)));
        }
        const bool ready = restoreInto(dumpFile, live, fresh);
        const Result result = ready ? putInPlace(live, fresh) : Result::Unsound;
        // After Done the name no longer exists, as the new database has taken the live one's. A
        // DbError jumps past this cleanup, and the DROP at the start of the next restore then
        // removes the remains.
        if (result != Result::Done)
            runSql(Session(m_server, kMaintenanceDatabase).sql(),
                   QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(fresh)));
        if (result == Result::Done)
            percent(100);
        return result;
    } catch (const DbError& e) {
        m_error = QString::fromStdString(e.what());
        return Result::Failed;
    }
}

// Fills the new database. The dump is checked before anything is loaded, and the schemas and row
// counts gathered by that check steer the two later steps: which years to carry over and what the
// tables must hold.
bool ServerBackup::restoreInto(const QString& dumpFile, const QString& live, const QString& fresh)
{
    pgtools::DumpCounter counter;
    m_gaugeCap = 30;
    if (!pgtools::check(
            dumpFile, m_server, [this] { tick(); }, &counter, &m_error))
        return false;
    // A sound dump of another year, or one without the common schema, is turned away before it is
    // loaded.
    if (!counter.schemas.contains(QStringLiteral("common")) ||
        !counter.schemas.contains(yearSchemaName(m_fiscalYear)))
        return failed(QStringLiteral("%1 is not a backup of the year %2").arg(dumpFile, m_fiscalYear));
    percent(30);
    m_gaugeCap = 60;
    if (!pgtools::restore(
            dumpFile, m_server, fresh, [this] { tick(); }, &m_error))
        return false;
    percent(60);
    m_gaugeCap = 80;
    // checkRestored runs only when every other year was carried over.
    return carryOtherYears(live, fresh, counter.schemas) && checkRestored(fresh, counter.rows);
}

// The backup holds one year; the shop's other years stay as they are now.
bool ServerBackup::carryOtherYears(const QString& live, const QString& fresh, const QSet<QString>& restored)
{
    QTemporaryDir work;
    for (const QString& year : yearSchemas(Session(m_server, live).sql())) {
        // With year_1402 and year_1403 live and year_1403 in the dump, only year_1402 is carried;
        // loading the live year_1403 as well would collide with the restored one.
        if (restored.contains(year))
            continue;
        const QString yearDump = work.filePath(year + QStringLiteral(".pgdump"));
        if (!pgtools::dump(
                onDatabase(m_server, live), {year}, yearDump, [this] { tick(); }, &m_error) ||
            !pgtools::restore(
                yearDump, m_server, fresh, [this] { tick(); }, &m_error))
            return false;
    }
    return true;
}

// The result decides whether the new database may replace the live one. A DbError inside the try
// counts as a failed check, so restore() reports Unsound; failing to connect at all is thrown on
// and reported as Failed.
bool ServerBackup::checkRestored(const QString& fresh, const QMap<QString, qint64>& dumpedRows)
{
    // Ends with this method, before putInPlace, because an open connection would block the rename.
    const Session restored(m_server, fresh);
    const QSqlDatabase db = restored.sql();
    const QString year = yearSchemaName(m_fiscalYear);
    try {
        checkSchema(db, QStringLiteral("common"), schema::commonTables(), schema::kCommonVersion);
        checkSchema(db, year, schema::yearTables(), schema::kYearVersion);
        const QString different = tableWithOtherRows(db, {QStringLiteral("common"), year}, dumpedRows);
        if (!different.isEmpty())
            return failed(QStringLiteral("%1 does not hold the rows of the backup").arg(different));
        // A year and a common schema can each be complete and still come from different shops;
        // their pair ids tell.
        if (!dbfile::belongTogether(pairIdOf(db, year, schema::kYearPairTable),
                                    pairIdOf(db, QStringLiteral("common"), schema::kCommonPairTable)))
            return failed(
                QStringLiteral("the year and the common data of the backup do not belong together"));
        // Without a user nobody could log in to the restored shop.
        if (scalar(db, QStringLiteral("SELECT count(*) FROM common.UsersAccount")).toLongLong() == 0)
            return failed(QStringLiteral("the backup holds no user"));
    } catch (const DbError& e) {
        return failed(QString::fromStdString(e.what()));
    }
    return true;
}

ServerBackup::Result ServerBackup::putInPlace(const QString& live, const QString& fresh)
{
    const QString kept = live + QStringLiteral("_before_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // PostgreSQL cannot rename the database a session is connected to, so this is done from the
    // maintenance database.
    Session maintenance(m_server, kMaintenanceDatabase);
    // Both renames take effect together at commit. Leaving before it keeps the old names, so the
    // shop is never left without a database under its name.
    Transaction tx(maintenance.sql());
    if (othersConnected(maintenance.sql(), live) > 0)
        return inUse(live);
    // The live database has to give up its name first, or the second rename would find it taken.
    runSql(maintenance.sql(),
           QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(live), quotedName(kept)));
    runSql(maintenance.sql(),
           QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(fresh), quotedName(live)));
    tx.commit();
    qInfo("the database %s was restored; the one it replaced is kept as %s", qPrintable(live),
          qPrintable(kept));
    return Result::Done;
}

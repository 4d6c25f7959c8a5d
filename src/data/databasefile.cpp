#include "data/databasefile.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

FileConnection::FileConnection(const QString& path, const QString& options)
    : m_name(QStringLiteral("file-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(options);
    m_db.open();
}

FileConnection::~FileConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString FileConnection::error() const
{
    return m_db.lastError().text();
}

namespace dbfile {
namespace {

bool fail(QString* error, const QString& why)
{
    *error = why;
    return false;
}

QString readOnlyOptions(int busyMs)
{
    return QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs);
}

// Asks a file that may be anything for its version and tables; throws DbError
// for a file that is not a database at all.
Marks::Fault checkShape(const QSqlDatabase& db, Kind kind, QString* error)
{
    // The tables come first: a file of the other kind (a common file where a year
    // belongs) is no file of this kind, whatever its version says.
    for (const QString& table : kind == Kind::Year ? schema::yearTables() : schema::commonTables())
        if (!scalar(db,
                    QStringLiteral(
                        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"),
                    {{QStringLiteral("t"), table}})
                 .isValid()) {
            *error = QStringLiteral("the table %1 is missing").arg(table);
            return Marks::Fault::Damaged;
        }
    const int version = scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
    const int newest = kind == Kind::Year ? schema::kYearVersion : schema::kCommonVersion;
    if (version < 1 || version > newest) {
        *error = QStringLiteral("schema version %1 is not between 1 and %2").arg(version).arg(newest);
        return version > newest ? Marks::Fault::Newer : Marks::Fault::Damaged;
    }
    return Marks::Fault::None;
}

bool checkIntegrity(const QSqlDatabase& db, QString* error)
{
    QSqlQuery result = runSql(db, QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (result.next())
        problems << result.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return true;
    return fail(error,
                QStringLiteral("integrity check: %1").arg(problems.mid(0, 5).join(QStringLiteral("; "))));
}

bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return scalar(db, QStringLiteral("SELECT 1 FROM pragma_table_info(:t) WHERE name = :c"),
                  {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}})
        .isValid();
}

void readMarks(const QSqlDatabase& db, Kind kind, Marks* marks)
{
    const QString table =
        QLatin1String(kind == Kind::Year ? schema::kYearPairTable : schema::kCommonPairTable);
    if (!hasColumn(db, table, QStringLiteral("pair_id")))
        return;
    const bool yearMarked = hasColumn(db, table, QStringLiteral("fiscal_year"));
    QSqlQuery row =
        runSql(db, QStringLiteral("SELECT pair_id, %1 FROM %2 LIMIT 1")
                       .arg(yearMarked ? QStringLiteral("fiscal_year") : QStringLiteral("NULL"), table));
    if (!row.next())
        return;
    marks->pairId = row.value(0).toString();
    marks->fiscalYear = row.value(1).toString();
}

} // namespace

bool snapshot(const QString& source, const QString& target, int busyMs, QString* error)
{
    if (QFile::exists(target) && !QFile::remove(target))
        return fail(error, QStringLiteral("cannot remove the old %1").arg(target));
    if (!createPrivateFile(target, error))
        return false;
    FileConnection connection(source, readOnlyOptions(busyMs));
    try {
        if (!connection.isOpen())
            throw DbError(connection.error());
        runSql(connection.db(), QStringLiteral("VACUUM INTO :target"), {{QStringLiteral("target"), target}});
    } catch (const DbError& e) {
        QFile::remove(target);
        return fail(error,
                    QStringLiteral("cannot copy %1: %2").arg(source, QString::fromStdString(e.what())));
    }
    return true;
}

Marks inspect(const QString& path, Kind kind, QString* error)
{
    Marks marks;
    // SQLite takes an empty file for a new, empty database: it would pass as one.
    if (QFileInfo(path).size() == 0) {
        *error = QStringLiteral("%1: the file is empty").arg(path);
        marks.fault = Marks::Fault::Empty;
        return marks;
    }
    FileConnection connection(path, readOnlyOptions(0));
    try {
        if (!connection.isOpen())
            throw DbError(connection.error());
        marks.fault = checkShape(connection.db(), kind, error);
        if (marks.fault == Marks::Fault::None && !checkIntegrity(connection.db(), error))
            marks.fault = Marks::Fault::Damaged;
        if (marks.fault != Marks::Fault::None)
            *error = QStringLiteral("%1: %2").arg(path, *error);
        else
            readMarks(connection.db(), kind, &marks);
    } catch (const DbError& e) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(e.what()));
        marks.fault = Marks::Fault::Damaged;
    }
    return marks;
}

bool check(const QString& path, Kind kind, QString* pairId, QString* error)
{
    const Marks marks = inspect(path, kind, error);
    *pairId = marks.pairId;
    return marks.fault == Marks::Fault::None;
}

QString shopOf(const QString& commonPath, const QString& yearPath)
{
    QString error;
    const Marks common = inspect(commonPath, Kind::Common, &error);
    if (common.fault != Marks::Fault::None)
        return QString();
    const auto holdsRows = [](const QString& path, const QStringList& tables) {
        FileConnection connection(path, readOnlyOptions(0));
        for (const QString& table : tables) {
            QSqlQuery query(connection.db());
            if (query.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)) && query.next())
                return true;
        }
        return false;
    };
    const bool holdsData =
        holdsRows(commonPath, {QStringLiteral("TableTamirkar"), QStringLiteral("TableRooznameh"),
                               QStringLiteral("anbar"), QStringLiteral("groups")}) ||
        (QFileInfo::exists(yearPath) && QFileInfo(yearPath).size() > 0 &&
         holdsRows(yearPath, {QStringLiteral("TableTamirat")}));
    return holdsData ? common.pairId : QString();
}

bool belongTogether(const QString& yearPairId, const QString& commonPairId)
{
    return yearPairId.isEmpty() || yearPairId == commonPairId;
}

} // namespace dbfile

/*
 * Moves a shop's SQLite files to a PostgreSQL server, one schema for each file. run() finds and
 * checks the files, takes snapshots into a temporary folder and upgrades those, then hands them to
 * copyAll(). There one transaction covers building the schemas, copying the rows and comparing
 * counts and money sums, and it is committed only if both sides agree. Refusals and database
 * errors go through fail(), which keeps the message and the detail for the caller.
 */
#include "data/migration.h"

#include "core/bidi.h"
#include "data/database.h"
#include "data/databasefile.h"
#include "data/dataroot.h"
#include "data/fiscalyears.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

// The columns whose sums are compared after the copy. Amounts in a column not listed here are
// checked by row count alone.
QStringList moneyColumns()
{
    return {QStringLiteral("price"),  QStringLiteral("hazineh"),     QStringLiteral("mandeh"),
            QStringLiteral("amount"), QStringLiteral("paid_change"), QStringLiteral("wallet_change"),
            QStringLiteral("balance")};
}

namespace {

// Tables the schema steps fill themselves, rewritten from the files.
const QSet<QString> kPairTables = {QLatin1String(schema::kCommonPairTable),
                                   QLatin1String(schema::kYearPairTable)};

// How long a copy waits for a counter still writing to the file.
constexpr int kBusyWaitMs = 5000;

// The name pattern leaves out SQLite's own tables, such as sqlite_sequence, which have no
// counterpart on the server.
QStringList fileTables(const QSqlDatabase& db)
{
    QStringList tables;
    QSqlQuery query = runSql(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                " AND name NOT LIKE 'sqlite%' ORDER BY name"));
    while (query.next())
        tables << query.value(0).toString();
    return tables;
}

QStringList fileColumns(const QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    QSqlQuery query = runSql(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (query.next())
        columns << query.value(1).toString();
    return columns;
}

// The integer columns of a table on the server; a file may hold "" in one
// where nothing was entered, which the server can only take as null.
QSet<QString> serverIntegerColumns(const QSqlDatabase& db, const QString& schemaName, const QString& table)
{
    QSet<QString> columns;
    // PostgreSQL folds unquoted names to lower case, so the table is looked up that way and the
    // columns come back in lower case; copyRows lowers its own names before comparing.
    QSqlQuery query = runSql(db,
                             QStringLiteral("SELECT column_name FROM information_schema.columns"
                                            " WHERE table_schema = :schema AND table_name = lower(:table)"
                                            " AND data_type = 'bigint'"),
                             {{QStringLiteral("schema"), schemaName}, {QStringLiteral("table"), table}});
    while (query.next())
        columns << query.value(0).toString();
    return columns;
}

// Runs the same query on a file and on the server, so the two results can be compared. The sums
// are keyed by the spelling in moneyColumns(), not the table's, which keeps the keys equal on both
// sides. Field 0 is the count, so the sum of money column i is field i + 1.
ShopMigration::Tally tallyOf(const QSqlDatabase& db, const QString& qualifiedTable,
                             const QStringList& columns)
{
    QStringList sums{QStringLiteral("count(*)")};
    QStringList money;
    for (const QString& column : moneyColumns())
        if (columns.contains(column, Qt::CaseInsensitive)) {
            money << column;
            // An empty table sums to null, which coalesce makes 0. PostgreSQL sums bigint as
            // numeric, so the cast brings both sides back to an integer.
            sums << QStringLiteral("CAST(coalesce(sum(%1), 0) AS BIGINT)").arg(column);
        }
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT %1 FROM %2").arg(sums.join(QStringLiteral(", ")), qualifiedTable));
    ShopMigration::Tally tally;
    if (!query.next())
        throw DbError(QStringLiteral("no count of %1").arg(qualifiedTable));
    tally.rows = query.value(0).toLongLong();
    for (int i = 0; i < money.size(); ++i)
        tally.moneySums.insert(money.at(i), query.value(i + 1).toLongLong());
    return tally;
}

// The map goes by key, so the two sides of a mismatch list their columns in the same order, as in
// "amount=500 price=1200".
QString describe(const QMap<QString, qint64>& sums)
{
    QStringList parts;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(" "));
}

qint64 rowsIn(const QSqlDatabase& server, const QString& schemaName, const QString& table)
{
    return scalar(server, QStringLiteral("SELECT count(*) FROM %1.%2").arg(schemaName, table)).toLongLong();
}

// A schema that already holds the shop's rows is never written over.
QString filledTableOf(const QSqlDatabase& server, const QString& schemaName)
{
    QSqlQuery query = runSql(server,
                             QStringLiteral("SELECT table_name FROM information_schema.tables"
                                            " WHERE table_schema = :schema AND table_type = 'BASE TABLE'"
                                            " AND table_name <> :version"),
                             {{QStringLiteral("schema"), schemaName},
                              {QStringLiteral("version"), QLatin1String(schema::kServerVersionTable)}});
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    // Gives the first table with rows, or a null string if there is none. Rows in the version and
    // pair tables do not count as the shop's data.
    for (const QString& table : tables)
        if (!kPairTables.contains(table) && rowsIn(server, schemaName, table) > 0)
            return table;
    return QString();
}

// Inserts the rows one by one through a single prepared statement. The columns are named as in the
// file, so the server's table must have each of them; one that only the server has gets its
// default.
void copyRows(const QSqlDatabase& file, const QSqlDatabase& server, const QString& schemaName,
              const QString& table, const QStringList& columns)
{
    const QSet<QString> integers = serverIntegerColumns(server, schemaName, table);
    QStringList marks;
    QVector<bool> integerAt;
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        integerAt << integers.contains(column.toLower());
    }
    const QString insertSql =
        QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
            .arg(schemaName, table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery insert(server);
    if (!insert.prepare(insertSql))
        throw DbError(insert.lastError().text() + QStringLiteral(" [") + insertSql + QLatin1Char(']'));
    // The columns are selected in the same order as the placeholders, so field i of a row binds to
    // mark i. A table made WITHOUT ROWID would fail this query.
    QSqlQuery rows = runSql(
        file,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(QStringLiteral(", ")), table));
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = rows.value(i);
            // SQLite lets text stand in an integer column. Empty or all-space text becomes null;
            // other text is passed on unchanged.
            const bool blankNumber = integerAt.at(i) && value.typeId() == QMetaType::QString &&
                                     value.toString().trimmed().isEmpty();
            insert.bindValue(i, blankNumber ? QVariant() : value);
        }
        // The row is named by the value of its first column, not by a running number.
        if (!insert.exec())
            throw DbError(QStringLiteral("%1.%2, row %3: %4")
                              .arg(schemaName, table, rows.value(0).toString(), insert.lastError().text()));
    }
}

// Identities go on after the highest id the file ever gave, a deleted last row included.
void moveIdentityOn(const QSqlDatabase& file, const QSqlDatabase& server, const QString& schemaName,
                    const QString& table, const QStringList& columns)
{
    // The copied ids are given explicitly, which does not advance a PostgreSQL sequence. Without
    // this step the next new row could be handed an id that is already taken.
    if (!columns.contains(QStringLiteral("id")))
        return;
    // The result is null when the id column has no sequence of its own, and then there is nothing
    // to move.
    const QVariant sequence = scalar(server, QStringLiteral("SELECT pg_get_serial_sequence(:table, 'id')"),
                                     {{QStringLiteral("table"), schemaName + QLatin1Char('.') + table}});
    if (sequence.isNull() || !sequence.isValid())
        return;
    // If the highest id left is 40 but row 57 was once added and deleted, max(id) gives 40 and
    // sqlite_sequence 57, so the next id on the server is 58. That table exists only in files with
    // an AUTOINCREMENT table, hence the test before it is read.
    qint64 last = scalar(file, QStringLiteral("SELECT coalesce(max(id), 0) FROM %1").arg(table)).toLongLong();
    if (scalar(file, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isValid())
        last = std::max(last, scalar(file, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :t"),
                                     {{QStringLiteral("t"), table}})
                                  .toLongLong());
    // A sequence that starts at 1 refuses 0, so for a table that never had a row it is left as it
    // is.
    if (last > 0)
        runSql(server, QStringLiteral("SELECT setval(CAST(:sequence AS regclass), CAST(:last AS BIGINT))"),
               {{QStringLiteral("sequence"), sequence}, {QStringLiteral("last"), last}});
}

} // namespace

// One database file of the folder, copied aside and brought up to date.
struct ShopMigration::Source
{
    QString file;
    dbfile::Kind kind;
    QString schemaName;
    // Empty until run() takes the snapshot; from then on the upgrade and copyAll() work on this
    // path, not on the original file.
    QString copy;
};

ShopMigration::ShopMigration(QString dataRoot, DatabaseServer server)
    : m_dataRoot(std::move(dataRoot)), m_server(std::move(server))
{}

// Returns false so that a caller can store both texts and give up in one statement.
bool ShopMigration::fail(const QString& message, const QString& detail)
{
    m_message = message;
    m_error = detail;
    return false;
}

// Lists the common file first, then the year files by name, and checks each one. The order matters
// twice: the common file's pair must be known before a year is compared with it, and run() opens
// each year against sources.first(). The years are appended to m_years, which copyAll() later
// holds against those on the server.
bool ShopMigration::findSources(QVector<Source>& sources)
{
    const QString common = commonDbPath(m_dataRoot);
    if (!QFileInfo::exists(common))
        return fail(
            QStringLiteral("در پوشه «%1» اطلاعات فروشگاهی پیدا نشد.").arg(bidi::leftToRight(m_dataRoot)),
            QStringLiteral("no common file %1").arg(common));
    sources.append({common, dbfile::Kind::Common, QStringLiteral("common"), {}});
    const QDir folder = QFileInfo(common).absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const QString year = fiscalyears::yearOfFile(name);
        // A name that gives no year belongs to some other file, which is passed over without a
        // check.
        if (year.isEmpty())
            continue;
        m_years << year;
        sources.append({folder.filePath(name), dbfile::Kind::Year, yearSchemaName(year), {}});
    }
    QString commonPair;
    for (const Source& source : sources) {
        QString pair, error;
        if (!dbfile::check(source.file, source.kind, &pair, &error))
            return fail(
                QStringLiteral("پرونده «%1» سالم نیست؛ چیزی منتقل نشد.").arg(bidi::leftToRight(source.file)),
                error);
        if (source.kind == dbfile::Kind::Common)
            commonPair = pair;
        else if (!dbfile::belongTogether(pair, commonPair))
            return fail(QStringLiteral("پرونده «%1» از این فروشگاه نیست؛ چیزی منتقل نشد.")
                            .arg(bidi::leftToRight(source.file)),
                        QStringLiteral("%1 was paired with another common file").arg(source.file));
    }
    return true;
}

// Earlier results are cleared first, because findSources() appends to m_years and a failed run
// must not report old tallies. The temporary folder lives until this method returns, so the copies
// are there for as long as copyAll() reads them and are removed afterwards.
bool ShopMigration::run()
{
    m_years.clear();
    m_tallies.clear();
    QVector<Source> sources;
    if (!findSources(sources))
        return false;

    // The files are copied aside, so a counter still open on them is no harm,
    // and brought up to the program's own version there, not in the folder.
    QTemporaryDir work;
    QString error, failedPath;
    for (Source& source : sources) {
        source.copy = work.filePath(QFileInfo(source.file).fileName());
        if (!dbfile::snapshot(source.file, source.copy, kBusyWaitMs, &error))
            return fail(QStringLiteral("خواندن پرونده «%1» ممکن نشد؛ چیزی منتقل نشد.")
                            .arg(bidi::leftToRight(source.file)),
                        error);
    }
    {
        // The inner block ends this object's life before copyAll() opens the same copies. The
        // common copy comes first in the list, so it is already upgraded when a year is opened
        // beside it.
        Database upgrade(QStringLiteral("nurvex-migration-file"));
        for (const Source& source : sources) {
            const bool opened = source.kind == dbfile::Kind::Common
                                    ? upgrade.openCommon(source.copy, &error)
                                    : upgrade.open(sources.first().copy, source.copy, &error, &failedPath);
            if (!opened)
                return fail(QStringLiteral("پرونده «%1» به روز نشد؛ چیزی منتقل نشد.")
                                .arg(bidi::leftToRight(source.file)),
                            error);
        }
    }
    return copyAll(sources);
}

// Works in three passes over one transaction: refuse or prepare each schema, copy each file, then
// compare each table. The first pass covers all the sources before a row is copied, so a filled
// schema is noticed early.
bool ShopMigration::copyAll(const QVector<Source>& sources)
{
    Database target(QStringLiteral("nurvex-migration"));
    target.setServer(m_server);
    QString error;
    if (!target.openServerSession(&error))
        return fail(QStringLiteral("اتصال به سرور پایگاه داده %1 برقرار نشد.")
                        .arg(bidi::leftToRight(m_server.display())),
                    error);
    const QSqlDatabase server = target.handle();
    try {
        // In PostgreSQL, creating tables belongs to the transaction just as inserting rows does.
        // Each early return and each DbError below leaves before commit(), so the schema steps
        // share the fate of the rows.
        Transaction tx(server);
        // A year of another shop would stay beside this shop's common schema
        // and be offered at login as one of its years.
        for (const QString& year : fiscalyears::otherYears(server))
            if (!m_years.contains(year))
                return fail(QStringLiteral("روی سرور، «%1» از پیش هست و از این اطلاعات نیست؛ چیزی منتقل نشد.")
                                .arg(yearSchemaName(year)),
                            QStringLiteral("%1 is on the server but not in the folder").arg(yearSchemaName(year)));
        for (const Source& source : sources) {
            // This must come before the upgrade and the deletion below, so that a schema already
            // in use is refused before it is altered.
            const QString filled = filledTableOf(server, source.schemaName);
            if (!filled.isEmpty())
                return fail(QStringLiteral("روی سرور، «%1» از پیش اطلاعات دارد؛ چیزی منتقل نشد.")
                                .arg(source.schemaName),
                            QStringLiteral("%1.%2 is not empty").arg(source.schemaName, filled));
            if (source.kind == dbfile::Kind::Common)
                schema::upgradeCommon(server, source.schemaName);
            else
                schema::upgradeYear(server, source.schemaName);
            // The rows the schema steps put here would stand beside the file's own and upset the
            // row count. to_regclass gives null for a table the schema does not have, so only
            // those present are emptied.
            for (const QString& table : kPairTables)
                if (scalar(server, QStringLiteral("SELECT to_regclass(:t)"),
                           {{QStringLiteral("t"), source.schemaName + QLatin1Char('.') + table}})
                        .toString()
                        .size() > 0)
                    runSql(server, QStringLiteral("DELETE FROM %1.%2").arg(source.schemaName, table));
        }
        QVector<Tally> fileTallies;
        for (const Source& source : sources) {
            FileConnection file(source.copy, QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!file.isOpen())
                throw DbError(file.error());
            for (const QString& table : fileTables(file.db())) {
                const QStringList columns = fileColumns(file.db(), table);
                copyRows(file.db(), server, source.schemaName, table, columns);
                moveIdentityOn(file.db(), server, source.schemaName, table, columns);
                // Read from the file itself rather than counted during the copy, so that a row
                // lost on the way shows up in the comparison.
                Tally tally = tallyOf(file.db(), table, columns);
                tally.schema = source.schemaName;
                tally.table = table;
                fileTallies << tally;
                m_progress(source.schemaName + QLatin1Char('.') + table, tally.rows);
            }
        }
        // Runs inside the transaction, after the last row and before the comparison, so a change
        // it makes to the copied rows is seen by the check.
        if (m_beforeCheck)
            m_beforeCheck(server);
        for (const Tally& expected : fileTallies) {
            // The server is asked only for the sums the file's table had, so a money column found
            // on the server alone does not count as a difference.
            const Tally found = tallyOf(server, expected.schema + QLatin1Char('.') + expected.table,
                                        expected.moneySums.keys());
            if (!(found == expected))
                return fail(
                    QStringLiteral("اطلاعات منتقل شده با پرونده ها یکی نیست؛ چیزی منتقل نشد."),
                    QStringLiteral("%1.%2: %3 rows on the server, %4 in the file; money %5 against %6")
                        .arg(expected.schema, expected.table)
                        .arg(found.rows)
                        .arg(expected.rows)
                        .arg(describe(found.moneySums), describe(expected.moneySums)));
        }
        tx.commit();
        // Set only once the commit has gone through, so a failed run leaves no tallies behind.
        m_tallies = fileTallies;
    } catch (const DbError& e) {
        // The transaction object belongs to the try block and is already destroyed when the
        // message is stored.
        return fail(QStringLiteral("انتقال اطلاعات به سرور با خطا روبرو شد؛ چیزی منتقل نشد."),
                    QString::fromStdString(e.what()));
    }
    return true;
}

// Gives one line for each copied table, and none unless the last run was committed. A table
// without money columns has no sums, and trimmed() takes off the space left after "rows".
QStringList ShopMigration::reportLines() const
{
    QStringList lines;
    for (const Tally& tally : m_tallies)
        lines << QStringLiteral("%1.%2: %3 rows %4")
                     .arg(tally.schema, tally.table)
                     .arg(tally.rows)
                     .arg(describe(tally.moneySums))
                     .trimmed();
    return lines;
}

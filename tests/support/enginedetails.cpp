/*
 * Each fixture operation branches on env.db.onServer(): PostgreSQL statements against named
 * schemas, or SQLite statements and files in the data folder. Most run on the connection env
 * already holds, so they act on the year open there; hasYear and openAsAnotherCounter use a second
 * Database object instead. Failure injection uses one fixed trigger name, so a failWrites is
 * paired with a stopFailing for the same `when` before the next one.
 */
#include "enginedetails.h"

#include "data/dataroot.h"
#include "data/sql.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace enginedetails {
namespace {

// Takes the word after the first ON, so "UPDATE OF status ON TableTamirat" gives "TableTamirat".
// The match ends at a dot, so the table is named without its schema; text with no ON gives an
// empty string.
QString tableOf(const QString& when)
{
    static const QRegularExpression on(QStringLiteral("\\bON (\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return on.match(when).captured(1);
}

QString serverSchema(TestEnv& env, Kind kind)
{
    return kind == Kind::Year ? env.db.yearPath() : env.db.commonPath();
}

} // namespace

void failWrites(TestEnv& env, const QString& when)
{
    if (!env.db.onServer()) {
        // A TEMP trigger lives in this connection only: it is not written to the data files, and
        // other connections go on writing. ABORT undoes the failing statement but leaves an open
        // transaction open, so the caller still has to roll back.
        env.exec(QStringLiteral("CREATE TEMP TRIGGER injected_failure BEFORE %1"
                                " BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                     .arg(when));
        return;
    }
    // The function comes first because the trigger refers to it. stopFailing drops just the
    // trigger, so OR REPLACE lets a later failWrites meet the function that was left behind.
    env.exec(QStringLiteral("CREATE OR REPLACE FUNCTION public.injected_failure() RETURNS trigger"
                            " LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION 'injected failure'; END $f$"));
    // A row trigger fires per affected row, so an UPDATE that matches no row still succeeds. The
    // SQLite trigger above behaves the same way.
    env.exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE %1 FOR EACH ROW"
                            " EXECUTE FUNCTION public.injected_failure()")
                 .arg(when));
}

void stopFailing(TestEnv& env, const QString& when)
{
    // PostgreSQL names a trigger together with its table, which is why `when` is needed again
    // here; SQLite finds it by name alone.
    env.exec(env.db.onServer() ? QStringLiteral("DROP TRIGGER injected_failure ON %1").arg(tableOf(when))
                               : QStringLiteral("DROP TRIGGER injected_failure"));
}

int schemaVersion(TestEnv& env, Kind kind)
{
    if (env.db.onServer())
        return scalar(env.sql(),
                      QStringLiteral("SELECT version FROM %1.schema_version").arg(serverSchema(env, kind)))
            .toInt();
    // SQLite keeps a user_version in each database file; the year's file is "main" and the common
    // one is attached as "common".
    return scalar(env.sql(), kind == Kind::Year ? QStringLiteral("PRAGMA main.user_version")
                                                : QStringLiteral("PRAGMA common.user_version"))
        .toInt();
}

void setSchemaVersion(TestEnv& env, Kind kind, int version)
{
    if (env.db.onServer()) {
        env.exec(QStringLiteral("UPDATE %1.schema_version SET version = %2")
                     .arg(serverSchema(env, kind))
                     .arg(version));
        return;
    }
    env.exec(QStringLiteral("PRAGMA %1.user_version = %2")
                 .arg(kind == Kind::Year ? QLatin1String("main") : QLatin1String("common"))
                 .arg(version));
}

bool hasIndex(TestEnv& env, const QString& name)
{
    // PostgreSQL folds unquoted identifiers to lower case, so an index created in mixed case is
    // listed in lower case.
    const QString sql = env.db.onServer()
                            ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = lower(:n)")
                            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = :n");
    return scalar(env.sql(), sql, {{QStringLiteral("n"), name}}).isValid();
}

QString yearPlace(TestEnv& env, const QString& fiscalYear)
{
    // On a server, year 1402 gives the schema name "year_1402".
    return env.db.onServer() ? QStringLiteral("year_") + fiscalYear : yearDbPath(env.dir.path(), fiscalYear);
}

bool hasYear(TestEnv& env, const QString& fiscalYear)
{
    if (!env.db.onServer())
        return QFileInfo::exists(yearPlace(env, fiscalYear));
    // On a connection of its own: a refused login leaves the program's closed.
    Database probe(QStringLiteral("year-probe"));
    probe.setServer(env.serverDatabase.server());
    QString error;
    // Throwing keeps an unreachable server from being reported as a year that does not exist.
    if (!probe.openServerSession(&error))
        throw std::runtime_error(("test server not reachable: " + error).toStdString());
    return scalar(probe.handle(), QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :n"),
                  {{QStringLiteral("n"), yearPlace(env, fiscalYear)}})
        .isValid();
}

QString dataPlace(TestEnv& env)
{
    if (!env.db.onServer())
        return QDir::toNativeSeparators(env.dir.path());
    const DatabaseServer& server = env.serverDatabase.server();
    return QStringLiteral("%1:%2/%3").arg(server.host).arg(server.port).arg(server.name);
}

void openAsAnotherCounter(TestEnv& env, Database& other)
{
    QString error, failed;
    other.setServer(env.db.server());
    // The server form needs just the fiscal year, since setServer has already named the database;
    // the file form needs both paths.
    const bool opened = env.db.onServer()
                            ? other.openYearOnServer(env.state.FiscalYear, &error)
                            : other.open(env.state.CommonDbPath, env.state.YearDbPath, &error, &failed);
    if (!opened)
        throw std::runtime_error(("the second counter cannot open the data: " + error).toStdString());
}

void makeDataUnreachable(TestEnv& env, const QString& root)
{
    if (!env.db.onServer()) {
        QFile blocker(QDir(root).filePath(QStringLiteral("DataBase")));
        if (!blocker.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot put a file where the data folder belongs");
        return;
    }
    // A copy keeps the database name and the rest of the settings, changing only where it is
    // looked for. A host that begins with a slash is read as a socket folder, so `root` has to be
    // an absolute path; the port becomes part of the socket's file name.
    DatabaseServer nowhere = env.db.server();
    nowhere.host = root;
    nowhere.port = 5999;
    // The open connection is closed before the settings change, so nothing goes on using the
    // reachable server.
    env.db.close();
    env.db.setServer(nowhere);
}

} // namespace enginedetails

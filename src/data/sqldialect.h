#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The few places where SQLite and PostgreSQL speak differently. The tables are
// written once, in SQLite's words; a PostgreSQL connection runs them as
// translated here.
namespace sqldialect {

// True for a connection to a PostgreSQL server.
bool isPostgres(const QSqlDatabase& db);

// A schema statement in SQLite's words, where "%1." names the schema, as the
// statements PostgreSQL runs for it: integers are 64-bit (money), keys are
// identity columns, texts compare by character codes, an index names its
// schema on the table, a trigger that
// refuses a change calls a trigger function, and random ids come from UUIDs.
QStringList postgresStatements(const QString& statement);

// The hidden column that tells apart the rows of a table without a key: the
// row's place in SQLite's file ("rowid"), its place in PostgreSQL's ("ctid").
QString rowKey(const QSqlDatabase& db);

// "SELECT … FOR UPDATE" on PostgreSQL, so the rows a money step reads stay its
// own until it commits; SQLite already holds the whole file for a writer.
QString forUpdate(const QSqlDatabase& db);

// Takes the server-wide lock `key` until the transaction ends, so a step that
// reads and then writes on what it read runs at one counter at a time. SQLite
// holds the whole file for a writer already: nothing to do there.
void lockUntilCommit(const QSqlDatabase& db, qint64 key);

} // namespace sqldialect

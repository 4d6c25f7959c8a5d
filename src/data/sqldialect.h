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
// identity columns, an index names its schema on the table, a trigger that
// refuses a change calls a trigger function, and random ids come from UUIDs.
QStringList postgresStatements(const QString& statement);

// "SELECT … FOR UPDATE" on PostgreSQL, so the rows a money step reads stay its
// own until it commits; SQLite already holds the whole file for a writer.
QString forUpdate(const QSqlDatabase& db);

} // namespace sqldialect

#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// SQL searches under the program's one matching rule (core/searchtext.h):
// the stored column passes through the SQL function searchtext::kSqlFunction,
// the typed text through the same rule in C++, so every SQL search agrees
// with the register's index in memory. A PostgreSQL server carries the same
// rule as an SQL function in schema "common".

// Gives the connection the search function (on a server: makes or renews the
// function in schema "common", which must exist). Throws DbError when the
// connection does not accept it.
void addSearchFunction(const QSqlDatabase& db);

// "search_key(column)": a column as the search rule compares it.
QString keyed(const QString& column);

// LIKE patterns, for use with ESCAPE '\', of a typed search text: its key,
// with "%", "_" and "\" kept literal.
QString containsPattern(const QString& typed);
QString prefixPattern(const QString& typed);

// The rows of `table` whose `column` is `name` under the search rule, a row
// spelled exactly as given first, then by id. Throws DbError.
QSqlQuery selectBySpelling(const QSqlDatabase& db, const QString& table, const QString& column,
                           const QString& name);

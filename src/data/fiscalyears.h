#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The fiscal years the data holds: a file per year beside the open one
// ("1403.db"), or on a server a schema per year of one database ("year_1403").
namespace fiscalyears {

// The name of a year's file, and the year a file name names: empty for a
// name that is no year file's.
QString fileName(const QString& fiscalYear);
QString yearOfFile(const QString& fileName);

// The year the connection has open. Throws DbError.
QString openYear(const QSqlDatabase& db);
// The years the data holds besides the open one, oldest first. Throws DbError.
QStringList otherYears(const QSqlDatabase& db);

enum class Found { No, Yes, Unreadable };
// Whether `select`, written with "%1" before each table of the year, finds a
// row in `fiscalYear`, one of otherYears(). A year's file is read on a
// read-only connection of its own, so the program's connection and its
// attached files are never touched, and a file that cannot be read is
// Unreadable. A server's schema is read on the program's connection, where a
// failure throws DbError.
Found findsInYear(const QSqlDatabase& db, const QString& fiscalYear, const QString& select,
                  const QVariantMap& params);

} // namespace fiscalyears

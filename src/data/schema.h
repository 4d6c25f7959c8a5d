#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The tables of the two database files. Each file carries its schema version in
// PRAGMA user_version (on a PostgreSQL server: each schema in its table
// kServerVersionTable); opening a file brings it up to the current version.
namespace schema {

constexpr int kYearVersion = 4;
constexpr int kCommonVersion = 7;

constexpr const char* kServerVersionTable = "schema_version";
// The advisory lock a PostgreSQL connection holds while it changes tables.
constexpr qint64 kSchemaLockKey = 0x4e5256;

// The tables every file of each kind holds, whatever its version.
QStringList yearTables();
QStringList commonTables();

// A common file carries a random pair id from its creation on; a year file
// takes the id of the common file it is first opened with. A year file and a
// common file with different ids were never used together.
constexpr const char* kCommonPairTable = "shop_identity";
constexpr const char* kYearPairTable = "year_owner";
// Stamps the year file ("main", or the year's schema on a server) with the id
// of the common file and with its fiscal year, each once. The caller has made
// sure the year file is the shop's: a stamp is for good.
void pairYearWithCommon(const QSqlDatabase& db, const QString& yearSchema, const QString& fiscalYear);

// Creates or upgrades the tables of the file attached under `schemaName`
// ("main" for the year file, "common" for the common file). Throws DbError.
void upgradeYear(const QSqlDatabase& db, const QString& schemaName);
// `toVersion` stops the common file's steps early, for an import that fills
// the first tables before the later steps derive rows from them.
void upgradeCommon(const QSqlDatabase& db, const QString& schemaName, int toVersion = kCommonVersion);

} // namespace schema

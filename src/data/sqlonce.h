#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>

// Like runSql, for rows read once from the first to the last: the driver keeps
// no row behind the current one, however many rows there are. Throws DbError.
QSqlQuery runSqlOnce(const QSqlDatabase& db, const QString& sql, const QVariantMap& params);

/*
 * Claims rows through PostgreSQL's session advisory locks.
 */
#include "data/rowclaim.h"

#include "data/sql.h"
#include "data/sqldialect.h"

namespace rowclaim {
namespace {

QString advisoryLock(const char* function, Kind kind)
{
    // The two-key form takes 32-bit integers, hence the cast; the kind as first key keeps equal
    // ids of different kinds apart.
    return QStringLiteral("select %1(%2, cast(:id as integer))").arg(QLatin1String(function)).arg(int(kind));
}

} // namespace

bool tryClaim(const QSqlDatabase& db, Kind kind, qint64 id)
{
    if (!sqldialect::isPostgres(db))
        return true;
    // These locks stack: a connection claiming twice must release twice.
    return scalar(db, advisoryLock("pg_try_advisory_lock", kind), {{QStringLiteral("id"), id}}).toBool();
}

void release(const QSqlDatabase& db, Kind kind, qint64 id)
{
    if (sqldialect::isPostgres(db))
        runSql(db, advisoryLock("pg_advisory_unlock", kind), {{QStringLiteral("id"), id}});
}

} // namespace rowclaim

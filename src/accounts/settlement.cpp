/*
 * Keeps a job's stored remaining amount and status in step with its payment rows. The ledger
 * changes the rows first and then calls calcu in the same transaction, so both commit together.
 */
#include "accounts/settlement.h"

#include "core/money.h"
#include "data/sql.h"
#include "data/sqldialect.h"

namespace settlement {

// A price of 500 with 600 paid leaves -100 and so an empty status.
QString statusFor(qint64 remaining)
{
    if (remaining == 0)
        return kSettled;
    return remaining > 0 ? kDebtor : QString();
}

qint64 lockJob(const QSqlDatabase& db, const QString& jobId)
{
    return scalar(db,
                  QStringLiteral("select price from TableTamirat where id=:P1") + sqldialect::forUpdate(db),
                  {{"P1", jobId.trimmed()}})
        .toLongLong();
}

} // namespace settlement

void calcu(const QSqlDatabase& db, const QString& jobId)
{
    const QString id = jobId.trimmed();
    // Another counter's payment on the same job waits, and its sum then counts this one's.
    const qint64 price = settlement::lockJob(db, id);
    // With no payment rows the sum is SQL null, which converts to 0, so the whole price remains.
    const qint64 paid =
        scalar(db, QStringLiteral("select sum(price) as sumprice from TablePrice where id_tamirat=:P1"),
               {{"P1", id}})
            .toLongLong();
    const qint64 remaining = price - paid;
    runSql(
        db,
        QStringLiteral("update TableTamirat set status=:status, mandeh=:mandeh, st_mandeh=:st where id=:P1"),
        {{"status", settlement::statusFor(remaining)},
         {"mandeh", remaining},
         {"st", money::textOrZero(remaining)},
         {"P1", id}});
}

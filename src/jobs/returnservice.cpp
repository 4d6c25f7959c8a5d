#include "jobs/returnservice.h"

#include "accounts/journal.h"
#include "accounts/payments.h"
#include "accounts/settlement.h"
#include "accounts/wallet.h"
#include "data/sql.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/stepchecks.h"

std::optional<Refusal> ReturnService::check(const ReturnInput& input) const
{
    using stepchecks::about;
    if (input.dateReturned.trimmed().isEmpty())
        return about("SolarDatePicker1", jobmsg::kNoDateReturned);
    if (input.reason.trimmed().isEmpty())
        return about("RichEdit1", jobmsg::kNoReturnReason);
    return about("SolarDatePicker1", stepchecks::badDate(input.dateReturned));
}

void ReturnService::journalRemovedRows(const QString& jobId) const
{
    // A row that does not name its customer is booked under the job's.
    QSqlQuery rows = runSql(
        m_db,
        QStringLiteral("select p.typeprice, p.price, coalesce(nullif(trim(p.tamirkar_id), ''), j.tamirkar_id)"
                       " as tamirkar_id from TablePrice p join TableTamirat j on j.id=p.id_tamirat"
                       " where p.id_tamirat=:p1 order by p.id"),
        {{QStringLiteral("p1"), jobId}});
    QVector<journal::Entry> removed;
    while (rows.next()) {
        const QVariant kind = rows.value(QStringLiteral("typeprice"));
        const qint64 price = columnInt(rows, QStringLiteral("price"));
        removed.append({journal::Kind::ReturnRemoved, kind.isNull() ? -1 : kind.toInt(), jobId,
                        columnText(rows, QStringLiteral("tamirkar_id")), price, -price, 0, std::nullopt});
    }
    rows.finish();
    for (const journal::Entry& entry : removed)
        journal::append(m_db, entry);
}

void ReturnService::save(const QString& jobId, const ReturnInput& input, const WalletCredit& credit) const
{
    const QString id = jobId.trimmed();
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        settlement::lockJob(m_db, id);
        // Checked again here: a discount was never money, so it can never become wallet money.
        if (credit.amount > payments::Ledger(m_db).refundableSum(id))
            throw DbError(
                QStringLiteral("transfer of %1 above what was paid on job %2").arg(credit.amount).arg(id));
        // The transfer dialog found the account; one removed since cannot take the money.
        if (credit.amount > 0) {
            if (wallet::adjust(m_db, credit.accountId, credit.amount) != wallet::Outcome::Done)
                throw DbError(QStringLiteral("no account customer %1 to credit").arg(credit.accountId));
            journal::append(m_db, {journal::Kind::ReturnTransfer, -1, id, credit.accountId, credit.amount, 0,
                                   credit.amount, std::nullopt});
        }
        journalRemovedRows(id);
        runSql(m_db, QStringLiteral("delete from TablePrice where id_tamirat=:p1"),
               {{QStringLiteral("p1"), id}});
        runSql(m_db,
               QStringLiteral(
                   "update TableTamirat set date_tamir='', dt=0, st_mandeh='0', mandeh=0, price=0,"
                   " st_price='0', date_bargasht=:date_bargasht, db=:db, descr_bargasht=:descr_bargasht,"
                   " status=:status where id=:id"),
               {{QStringLiteral("date_bargasht"), input.dateReturned.trimmed()},
                {QStringLiteral("db"), stepchecks::dateKey(input.dateReturned)},
                {QStringLiteral("descr_bargasht"), input.reason.trimmed()},
                {QStringLiteral("status"), jobstatus::kUnrepairable},
                {QStringLiteral("id"), id}});
        tx.commit();
    });
}

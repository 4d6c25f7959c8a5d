/*
 * Records a device's delivery and, when nothing was paid on the job before, the money taken at the
 * counter. check() judges the input against the job's price without writing; save() repeats it on
 * figures read under the job's lock, then writes the delivery, the payment and the journal entry
 * in one transaction.
 */
#include "jobs/deliveryservice.h"

#include "accounts/journal.h"
#include "accounts/payments.h"
#include "accounts/settlement.h"
#include "core/sentences.h"
#include "data/sql.h"
#include "jobs/jobmessages.h"
#include "jobs/stepchecks.h"

std::optional<Refusal> DeliveryService::check(const DeliveredJob& job, const DeliveryInput& input) const
{
    using stepchecks::about;
    if (const auto bad = about("Edit1", stepchecks::badAmount(input.amount)))
        return bad;
    // An amount equal to the price passes: with a price of 500, 500 is accepted and 501 refused.
    if (stepchecks::amount(input.amount) > job.price)
        return about("Edit1", sentences::kAboveFee);
    if (input.dateDelivered.trimmed().isEmpty())
        return about("SolarDatePicker1", jobmsg::kNoDateDelivered);
    return about("SolarDatePicker1", stepchecks::badDate(input.dateDelivered));
}

bool DeliveryService::belongsInPayments(const DeliveredJob& job, const DeliveryInput& input)
{
    return job.paidSum != 0 && !input.amount.trimmed().isEmpty();
}

// Never true together with belongsInPayments: an amount of 300 is booked here if paidSum is 0 and
// belongs in payments if it is not. Both are false for an empty amount.
bool DeliveryService::booksCounterPayment(const DeliveredJob& job, const DeliveryInput& input)
{
    return job.paidSum == 0 && !input.amount.trimmed().isEmpty();
}

std::optional<Refusal> DeliveryService::save(DeliveredJob& job, const DeliveryInput& input) const
{
    const QString id = job.id.trimmed();
    const QString date = input.dateDelivered.trimmed();
    const qint64 key = stepchecks::dateKey(date);
    std::optional<Refusal> refusal;
    // A conflict runs the whole lambda again, so everything read from the database must be read
    // inside it.
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        // Whether money is taken here depends on what was paid: read again under
        // the job's lock, as another counter may have booked on the job since.
        job.price = settlement::lockJob(m_db, id);
        job.paidSum = payments::Ledger(m_db).paidSum(id);
        // Returning without commit() rolls the transaction back and releases the lock; it is no
        // DbError, so no new attempt follows.
        if ((refusal = check(job, input)))
            return;
        runSql(m_db,
               QStringLiteral(
                   "update TableTamirat set date_tahvil=:date, dtv=:key, descr_tahvil=:note where id=:id"),
               {{QStringLiteral("date"), date},
                {QStringLiteral("key"), key},
                {QStringLiteral("note"), input.note.trimmed()},
                {QStringLiteral("id"), id}});
        // Decided on the paidSum just read: a payment booked meanwhile by another counter turns
        // this off, and only the delivery is stored.
        if (booksCounterPayment(job, input)) {
            const qint64 amount = stepchecks::amount(input.amount);
            runSql(
                m_db,
                QStringLiteral("insert into TablePrice(id_tamirat, tamirkar_id, ddate, dd, price, st_price)"
                               " values (:id, :account, :date, :key, :price, :st_price)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("account"), job.accountId.trimmed()},
                 {QStringLiteral("date"), date},
                 {QStringLiteral("key"), key},
                 {QStringLiteral("price"), amount},
                 {QStringLiteral("st_price"), input.amount.trimmed()}});
            // Runs after the insert and before the commit, so the new payment row is already
            // visible to it in this transaction.
            calcu(m_db, id);
            journal::append(m_db, {journal::Kind::CounterPayment, -1, id, job.accountId, amount, amount, 0,
                                   std::nullopt});
        }
        tx.commit();
    });
    return refusal;
}

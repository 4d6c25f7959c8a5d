#include "accounts/payments.h"

#include "accounts/journal.h"
#include "accounts/settlement.h"
#include "accounts/wallet.h"
#include "core/money.h"
#include "core/solardate.h"
#include "data/sql.h"

namespace payments {

QString windowTitle(qint64 wallet, const QString& walletText)
{
    if (wallet == 0)
        return QStringLiteral("دریافت مبلغ");
    return QStringLiteral("موجودی کیف پول این تعمیرکار: ") + walletText + QStringLiteral(" تومان ");
}

QString balanceLine(qint64 price, qint64 paid)
{
    return QStringLiteral("مبلغ تعمیر: %1 تومان     پرداخت شده: %2 تومان     مانده: %3 تومان")
        .arg(money::textOrZero(price), money::textOrZero(paid), money::textOrZero(price - paid));
}

QSqlQuery Ledger::rows(const QString& jobId) const
{
    return runSql(
        m_db,
        QStringLiteral("select *, case when typeprice is null then :counter when typeprice=:discount"
                       " then :discountName when typeprice=:wallet then :walletName else :received"
                       " end as kindname from Tableprice where id_tamirat=:P1 order by id"),
        {{"P1", jobId.trimmed()},
         {"counter", journal::kindName(journal::Kind::CounterPayment, -1)},
         {"discount", Discount},
         {"discountName", journal::kindName(journal::Kind::PaymentBooked, Discount)},
         {"wallet", FromWallet},
         {"walletName", journal::kindName(journal::Kind::PaymentBooked, FromWallet)},
         {"received", journal::kindName(journal::Kind::PaymentBooked, Received)}});
}

qint64 Ledger::paidSum(const QString& jobId) const
{
    return scalar(m_db, QStringLiteral("select sum(price) as sumprice from TablePrice where id_tamirat=:P1"),
                  {{"P1", jobId.trimmed()}})
        .toLongLong();
}

qint64 Ledger::refundableSum(const QString& jobId) const
{
    return scalar(m_db,
                  QStringLiteral("select sum(price) from TablePrice where id_tamirat=:P1"
                                 " and coalesce(typeprice, 0)<>:discount"),
                  {{"P1", jobId.trimmed()}, {"discount", Discount}})
        .toLongLong();
}

WalletBalance Ledger::wallet(const QString& accountId) const
{
    QSqlQuery row =
        runSql(m_db, QStringLiteral("select * from TableTamirkar where id=:p1"), {{"p1", idOf(accountId)}});
    if (!row.next())
        return {};
    return {columnInt(row, QStringLiteral("amount")), columnText(row, QStringLiteral("str_amount"))};
}

namespace {

// The entry dialog's fields, named as the dialog names its controls.
const char* const kAmountField = "Edit1";
const char* const kDateField = "SolarDatePicker1";

std::optional<Refusal> check(const Booking& booking)
{
    if (booking.amountText.trimmed().isEmpty())
        return Refusal{kNoAmount, kAmountField};
    // A date that is no real solar day would give a wrong date key, so it counts as not given.
    if (!solar::isValid(booking.dateText.trimmed()))
        return Refusal{kNoDate, kDateField};
    const auto amount = wallet::amountOf(booking.amountText);
    if (!amount)
        return Refusal{wallet::message(wallet::Outcome::NotWholeNumber), kAmountField};
    if (*amount > booking.owed)
        return Refusal{kAboveOwed, kAmountField};
    if (booking.kind == FromWallet && *amount > booking.wallet)
        return Refusal{kAboveWallet, kAmountField};
    return std::nullopt;
}

} // namespace

std::optional<Refusal> Ledger::add(const Booking& booking) const
{
    if (auto refusal = check(booking))
        return refusal;
    const qint64 amount = *wallet::amountOf(booking.amountText);
    const QString date = booking.dateText.trimmed();
    // A discount is money the shop gives up, so its money text carries a minus.
    const QString shown = booking.kind == Discount ? QLatin1Char('-') + booking.amountText.trimmed()
                                                   : booking.amountText.trimmed();
    const QString jobId = booking.jobId.trimmed();
    const QString accountId = booking.accountId.trimmed();

    std::optional<Refusal> refusal;
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        // What is owed is read again under the job's lock: another counter may
        // have booked on the job, or a return cleared it, since the window read it.
        const qint64 price = settlement::lockJob(m_db, jobId);
        if (amount > price - paidSum(jobId)) {
            refusal = Refusal{kAboveOwed, kAmountField};
            return;
        }
        runSql(m_db,
               QStringLiteral(
                   "insert into TablePrice(typeprice, id_tamirat, tamirkar_id, ddate, dd, price, st_price)"
                   " values (:kind, :job, :account, :date, :key, :price, :shown)"),
               {{"kind", booking.kind},
                {"job", jobId},
                {"account", accountId.isEmpty() ? QVariant() : QVariant(accountId)},
                {"date", date},
                {"key", *solar::dateKey(date)},
                {"price", amount},
                {"shown", shown}});
        calcu(m_db, jobId);
        // The wallet is read again inside the transaction: a balance lowered
        // elsewhere since the window read it must not go below zero.
        const bool fromWallet = booking.kind == FromWallet;
        if (fromWallet && wallet::adjust(m_db, accountId, -amount) != wallet::Outcome::Done) {
            refusal = Refusal{kAboveWallet, kAmountField};
            return;
        }
        journal::append(m_db, {journal::Kind::PaymentBooked, booking.kind, jobId, accountId, amount, amount,
                               fromWallet ? -amount : 0, std::nullopt});
        tx.commit();
    });
    return refusal;
}

void Ledger::remove(const QString& jobId, const QString& jobAccountId, const QString& paymentId) const
{
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        settlement::lockJob(m_db, jobId);
        // Only a row of the job just locked: another job's row would change a sum nobody holds.
        const QVariantMap paymentOfJob{{"p1", paymentId.trimmed()}, {"job", jobId.trimmed()}};
        QSqlQuery row = runSql(m_db,
                               QStringLiteral("select typeprice, price, tamirkar_id from Tableprice"
                                              " where ID=:p1 and id_tamirat=:job"),
                               paymentOfJob);
        if (!row.next())
            return;
        const int kind = int(columnInt(row, QStringLiteral("typeprice")));
        const qint64 price = columnInt(row, QStringLiteral("price"));
        // A row of an older version may not name its customer; the job's is the best guess then.
        QString accountId = columnText(row, QStringLiteral("tamirkar_id"));
        if (accountId.isEmpty())
            accountId = jobAccountId.trimmed();
        row.finish();
        runSql(m_db, QStringLiteral("delete from Tableprice where ID=:p1 and id_tamirat=:job"), paymentOfJob);
        // A customer who no longer exists has no wallet to take the money back; the deletion stands.
        const bool walletBack =
            kind == FromWallet && wallet::adjust(m_db, accountId, price) == wallet::Outcome::Done;
        calcu(m_db, jobId);
        journal::append(m_db, {journal::Kind::PaymentDeleted, kind, jobId, accountId, price, -price,
                               walletBack ? price : 0, std::nullopt});
        tx.commit();
    });
}

} // namespace payments

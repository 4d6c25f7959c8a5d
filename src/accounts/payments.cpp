#include "accounts/payments.h"

#include "accounts/journal.h"
#include "accounts/settlement.h"
#include "accounts/wallet.h"
#include "app/sharedstate.h"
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

void Ledger::reloadPaidSum(SharedState& state) const
{
    state.JobPaidSum = paidSum(state.SelectedId);
}

void Ledger::reloadWallet(SharedState& state) const
{
    QSqlQuery row = runSql(m_db, QStringLiteral("select * from TableTamirkar where id=:p1"),
                           {{"p1", idOf(state.SelectedAccountId)}});
    const bool found = row.next();
    state.AccountWallet = found ? columnInt(row, QStringLiteral("amount")) : 0;
    state.AccountWalletText = found ? columnText(row, QStringLiteral("str_amount")) : QString();
}

std::optional<Refusal> Ledger::check(const SharedState& state, const QString& amountText,
                                     const QString& dateText) const
{
    using Field = Refusal::Field;
    if (amountText.trimmed().isEmpty())
        return Refusal{kNoAmount, Field::Amount};
    // A date that is no real solar day would give a wrong date key, so it counts as not given.
    if (!solar::isValid(dateText.trimmed()))
        return Refusal{kNoDate, Field::Date};
    const auto amount = wallet::amountOf(amountText);
    if (!amount)
        return Refusal{wallet::message(wallet::Outcome::NotWholeNumber), Field::Amount};
    if (*amount > state.JobPrice - state.JobPaidSum)
        return Refusal{kAboveOwed, Field::Amount};
    if (state.PaymentKind == FromWallet && *amount > state.AccountWallet)
        return Refusal{kAboveWallet, Field::Amount};
    return std::nullopt;
}

std::optional<Refusal> Ledger::add(const SharedState& state, const QString& amountText,
                                   const QString& dateText) const
{
    if (auto refusal = check(state, amountText, dateText))
        return refusal;
    const qint64 amount = *wallet::amountOf(amountText);
    const QString date = dateText.trimmed();
    const QString shown =
        state.EditMode == 1 ? amountText.trimmed() : QLatin1Char('-') + amountText.trimmed();
    const QString accountId = state.SelectedAccountId.trimmed();

    Transaction tx(m_db);
    // The window's sums may be old: another counter may have booked on the job since.
    const qint64 price = settlement::lockJob(m_db, state.SelectedId);
    if (amount > price - paidSum(state.SelectedId))
        return Refusal{kAboveOwed, Refusal::Field::Amount};
    runSql(m_db,
           QStringLiteral(
               "insert into TablePrice(typeprice, id_tamirat, tamirkar_id, ddate, dd, price, st_price)"
               " values (:kind, :job, :account, :date, :key, :price, :shown)"),
           {{"kind", state.PaymentKind},
            {"job", state.SelectedId.trimmed()},
            {"account", accountId.isEmpty() ? QVariant() : QVariant(accountId)},
            {"date", date},
            {"key", *solar::dateKey(date)},
            {"price", amount},
            {"shown", shown}});
    calcu(m_db, state.SelectedId);
    // The wallet is read again inside the transaction: a balance lowered
    // elsewhere since the window read it must not go below zero.
    const bool fromWallet = state.PaymentKind == FromWallet;
    if (fromWallet && wallet::adjust(m_db, accountId, -amount) != wallet::Outcome::Done)
        return Refusal{kAboveWallet, Refusal::Field::Amount};
    journal::append(m_db, {journal::Kind::PaymentBooked, state.PaymentKind, state.SelectedId, accountId,
                           amount, amount, fromWallet ? -amount : 0, std::nullopt});
    tx.commit();
    return std::nullopt;
}

void Ledger::remove(const SharedState& state, const QString& paymentId) const
{
    Transaction tx(m_db);
    settlement::lockJob(m_db, state.SelectedId);
    QSqlQuery row =
        runSql(m_db, QStringLiteral("select typeprice, price, tamirkar_id from Tableprice where ID=:p1"),
               {{"p1", paymentId.trimmed()}});
    if (!row.next())
        return;
    const int kind = int(columnInt(row, QStringLiteral("typeprice")));
    const qint64 price = columnInt(row, QStringLiteral("price"));
    // A row of an older version may not name its customer; the job's is the best guess then.
    QString accountId = columnText(row, QStringLiteral("tamirkar_id"));
    if (accountId.isEmpty())
        accountId = state.SelectedAccountId.trimmed();
    row.finish();
    runSql(m_db, QStringLiteral("delete from Tableprice where ID=:p1"), {{"p1", paymentId.trimmed()}});
    // A customer who no longer exists has no wallet to take the money back; the deletion stands.
    const bool walletBack =
        kind == FromWallet && wallet::adjust(m_db, accountId, price) == wallet::Outcome::Done;
    calcu(m_db, state.SelectedId);
    journal::append(m_db, {journal::Kind::PaymentDeleted, kind, state.SelectedId, accountId, price, -price,
                           walletBack ? price : 0, std::nullopt});
    tx.commit();
}

} // namespace payments

#include "accounts/wallet.h"

#include "accounts/journal.h"
#include "accounts/payments.h"
#include "core/money.h"
#include "data/sql.h"
#include "data/sqldialect.h"

namespace wallet {

QString message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        break;
    case Outcome::NotWholeNumber:
        return QStringLiteral("لطفا مبلغ را فقط با رقم و به صورت عدد صحیح وارد نمایید");
    case Outcome::AbovePaid:
        return QStringLiteral("بیش از مبلغ پرداخت شده را نمیتوانید به کیف پول تعمیرکار انتقال دهید");
    case Outcome::BelowZero:
        return QStringLiteral("بیش از کیف پول نمیتوانید از حساب مشتری کسر کنید");
    case Outcome::NoAccount:
        return QStringLiteral("این کار مشتری ثابت ندارد؛ مبلغی به کیف پول منتقل نشد");
    }
    return QString();
}

namespace {

std::optional<qint64> readBalance(const QSqlDatabase& db, const QString& accountId, const QString& lock)
{
    QSqlQuery row = runSql(db, QStringLiteral("select amount from TableTamirkar where id=:p1") + lock,
                           {{"p1", idOf(accountId)}});
    if (!row.next())
        return std::nullopt;
    return columnInt(row, QStringLiteral("amount"));
}

} // namespace

std::optional<qint64> balance(const QSqlDatabase& db, const QString& accountId)
{
    return readBalance(db, accountId, QString());
}

std::optional<qint64> lockedBalance(const QSqlDatabase& db, const QString& accountId)
{
    return readBalance(db, accountId, sqldialect::forUpdate(db));
}

Outcome adjust(const QSqlDatabase& db, const QString& accountId, qint64 delta)
{
    // The wallet row stays this step's own until it commits, so another
    // counter's booking on the same wallet waits and then reads the new balance.
    const auto current = lockedBalance(db, accountId);
    if (!current)
        return Outcome::NoAccount;
    const qint64 next = *current + delta;
    if (next < 0)
        return Outcome::BelowZero;
    runSql(db, QStringLiteral("update TableTamirkar set str_amount=:s, amount=:a where id=:p1"),
           {{"s", money::text(next)}, {"a", next}, {"p1", accountId.trimmed()}});
    return Outcome::Done;
}

std::optional<qint64> amountOf(const QString& fieldText)
{
    const auto amount = money::parse(fieldText);
    if (!amount || *amount < 0)
        return std::nullopt;
    return amount;
}

Outcome raiseOrLower(const QSqlDatabase& db, const QString& accountId, const QString& amountText, int sign)
{
    const auto amount = amountOf(amountText);
    if (!amount)
        return Outcome::NotWholeNumber;
    Outcome outcome = Outcome::Done;
    retryOnConflict(db, [&] {
        Transaction tx(db);
        outcome = adjust(db, accountId, sign * *amount);
        if (outcome != Outcome::Done)
            return;
        // Rewriting a balance unchanged moves no money, so it leaves no journal row.
        if (*amount != 0)
            journal::append(db, {sign > 0 ? journal::Kind::WalletRaised : journal::Kind::WalletLowered, -1,
                                 QString(), accountId, *amount, 0, sign * *amount, std::nullopt});
        tx.commit();
    });
    return outcome;
}

Transfer checkTransfer(const QSqlDatabase& db, const QString& jobId, const QString& accountId,
                       const QString& amountText)
{
    const auto amount = amountOf(amountText);
    if (!amount)
        return {Outcome::NotWholeNumber};
    if (*amount > payments::Ledger(db).refundableSum(jobId))
        return {Outcome::AbovePaid};
    const auto current = balance(db, accountId);
    if (!current)
        return {Outcome::NoAccount};
    return {Outcome::Done, *amount, *current};
}

} // namespace wallet

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The wallet of an account customer: `amount` and its money text
// `str_amount`, always rewritten together by the customer's id.
namespace wallet {

enum class Outcome { Done, NotWholeNumber, AbovePaid, BelowZero, NoAccount };

// The Persian message that tells the user why a wallet change did not happen.
QString message(Outcome outcome);

// The stored balance; nullopt when no account customer has this id (also an
// empty id: a walk-in job). An empty `amount` reads as 0.
std::optional<qint64> balance(const QSqlDatabase& db, const QString& accountId);

// The balance as balance() reads it, the wallet's row then being this
// transaction's own until it ends, so no other counter moves it meanwhile.
std::optional<qint64> lockedBalance(const QSqlDatabase& db, const QString& accountId);

// Moves the balance by `delta` inside the caller's transaction, reading it
// afresh so that a copy held by a screen never overwrites a newer balance.
// Writes nothing and answers BelowZero when the result would be negative.
Outcome adjust(const QSqlDatabase& db, const QString& accountId, qint64 delta);

// Reads an amount as the wallet screens take it: "," removed, empty is 0.
// nullopt when the text is not a whole, non-negative number of toman.
std::optional<qint64> amountOf(const QString& fieldText);

// Raises (sign +1) or lowers (sign -1) a wallet by the typed amount, by hand.
Outcome raiseOrLower(const QSqlDatabase& db, const QString& accountId, const QString& amountText, int sign);

// What the user chose to move into the wallet when a paid job is returned.
struct Transfer
{
    Outcome outcome = Outcome::Done;
    qint64 amount = 0;
    // The wallet's balance as the check read it; 0 unless the outcome is Done.
    qint64 balance = 0;
};

// Checks a transfer of part or all of what was really paid on a returned job
// to the wallet of its account customer. Writes nothing: the return credits
// the amount (adjust) in the transaction that removes the job's payment rows,
// so the money is never counted both in the wallet and in the job's rows.
Transfer checkTransfer(const QSqlDatabase& db, const QString& jobId, const QString& accountId,
                       const QString& amountText);

} // namespace wallet

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

// The money journal (TableRooznameh of the common file): one row for every
// movement of money, appended inside the transaction that moves it, so the
// row and the movement commit together or not at all. Rows are never changed
// or removed; the file's triggers refuse it. Summing `paid_change` per job and
// `wallet_change` per account customer gives back every paid sum and wallet.
class Database;

namespace journal {

// What happened; the numbers are stored, so they never change meaning.
enum class Kind {
    Opening = 0,        // balance carried in when the journal began
    PaymentBooked = 1,  // a payment row booked in the payments window
    PaymentDeleted = 2, // a payment row deleted in the payments window
    WalletRaised = 3,   // a wallet raised by hand
    WalletLowered = 4,  // a wallet lowered by hand
    ReturnTransfer = 5, // paid money moved into the wallet on a return
    ReturnRemoved = 6,  // a payment row removed by a return
    CounterPayment = 7, // money taken at the counter on delivery
    AccountDeleted = 8, // the wallet of an account customer who was deleted
};

// The Persian name of a journal kind, as the screens and the cash report show it.
QString kindName(Kind kind, int paymentKind);

// One movement. `paymentKind` is the kind of the payment row concerned, -1 when none.
struct Entry
{
    Kind kind = Kind::Opening;
    int paymentKind = -1;
    QString jobId;
    QString accountId;
    qint64 amount = 0;
    qint64 paidChange = 0;
    qint64 walletChange = 0;
    // The wallet after the movement; read from the account row when not given.
    std::optional<qint64> balanceAfter;
};

// Appends `entry` inside the caller's transaction, with the connection's user
// (userOf) and the time of its clock (clockOf); throws DbError.
void append(const QSqlDatabase& db, const Entry& entry);

// One journal row as the screens and reports read it.
struct Movement
{
    QString date;
    QString time;
    QString user;
    QString jobCode;
    QString accountName;
    Kind kind = Kind::Opening;
    int paymentKind = -1;
    qint64 amount = 0;
    qint64 paidChange = 0;
    qint64 walletChange = 0;
    std::optional<qint64> balance;
    QString kindText() const { return kindName(kind, paymentKind); }
};

// Every movement of a wallet, oldest first. Throws DbError.
QVector<Movement> walletHistory(const QSqlDatabase& db, const QString& accountId);
// Every movement recorded on the days fromKey to toKey (date keys), oldest first. Throws DbError.
QVector<Movement> between(const QSqlDatabase& db, qint64 fromKey, qint64 toKey);

// Carries the paid sums of the open year's jobs into the journal the first
// time a year is opened with a journal that knows nothing of it. Throws DbError.
void carryYear(const QSqlDatabase& db);

// Makes every fiscal year `db` opens from now on carry its paid sums in
// (carryYear); a failure is only logged and the year stays open.
void carryYearsOf(Database& db);

} // namespace journal

#pragma once

#include "core/refusal.h"
#include "core/sentences.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>

// The payment rows of a repair job: listing, booking and deleting them, with
// the wallet movement and the settlement computation of each change done in
// the same transaction.
namespace payments {

enum Kind { Received = 0, Discount = 1, FromWallet = 2 };

inline const QString kNoAmount = QStringLiteral("لطفا مبلغ پرداختی را وارد نمایید");
inline const QString kNoDate = QStringLiteral("لطفا تاریخ پرداخت را مشخص نمایید");
inline const QString kAboveOwed = sentences::kAboveFee;
inline const QString kAboveWallet = QStringLiteral("بیش از مبلغ کیف پول نمیتوانید از حساب تعمیرکار کسر کنید");

// The payments window's title for the wallet of the job's account customer.
QString windowTitle(qint64 wallet, const QString& walletText);

// The line under the payments list: the job's price, paid sum and what remains.
QString balanceLine(qint64 price, qint64 paid);

// One payment as the entry dialog holds it, with what the payments window
// read of the job and its account customer's wallet before it opened.
struct Booking
{
    QString jobId;
    // The job's account customer; empty for a walk-in job.
    QString accountId;
    Kind kind = Received;
    QString amountText;
    QString dateText;
    // What the job still owes (its price less its paid sum).
    qint64 owed = 0;
    // The account customer's wallet balance.
    qint64 wallet = 0;
};

// An account customer's wallet as the payments window shows it.
struct WalletBalance
{
    qint64 amount = 0;
    QString text;
};

class Ledger
{
public:
    explicit Ledger(const QSqlDatabase& db) : m_db(db) {}

    // The job's payment rows, oldest first, each with the Persian name of its
    // kind in `kindname` (a row booked at delivery has no kind).
    QSqlQuery rows(const QString& jobId) const;
    qint64 paidSum(const QString& jobId) const;
    // What the customer really paid on the job: received and wallet-paid
    // rows, never discounts. The most a return can move into a wallet.
    qint64 refundableSum(const QString& jobId) const;

    // The wallet of an account customer; 0 and empty when there is none
    // (an empty id: a walk-in job).
    WalletBalance wallet(const QString& accountId) const;

    // Books one payment after the checks in their fixed order; a refusal names
    // the entry dialog's amount ("Edit1") or date ("SolarDatePicker1"). The
    // row, the wallet change of a wallet payment, the settlement computation
    // and the journal row commit together; throws DbError (nothing written)
    // when the database fails.
    std::optional<Refusal> add(const Booking& booking) const;

    // Deletes one payment row of the job; a wallet payment goes back to the
    // wallet it was taken from (the row's account customer), which an intake
    // edit may have made another than the job's `jobAccountId`, the guess for a
    // row that names none. One transaction with its journal row; throws DbError.
    void remove(const QString& jobId, const QString& jobAccountId, const QString& paymentId) const;

    QSqlDatabase m_db;
};

} // namespace payments

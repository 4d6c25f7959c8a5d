#pragma once

#include "core/sentences.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>

struct SharedState;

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

// Why a payment was not booked, and the field that gets the focus.
struct Refusal
{
    enum class Field { Amount, Date };
    QString message;
    Field field = Field::Amount;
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

    // JobPaidSum from the job's rows.
    void reloadPaidSum(SharedState& state) const;
    // AccountWallet and AccountWalletText from the job's account customer
    // (SelectedAccountId); 0 and empty when the job has none.
    void reloadWallet(SharedState& state) const;

    // Books one payment of kind PaymentKind for SelectedId as the entry dialog
    // holds it, after the checks in their fixed order. The row, the wallet
    // change of a wallet payment, the settlement computation and the journal
    // row commit together; throws DbError (nothing written) when the database fails.
    std::optional<Refusal> add(const SharedState& state, const QString& amountText,
                               const QString& dateText) const;

    // Deletes one payment row of SelectedId; a wallet payment goes back to the
    // wallet it was taken from (the row's account customer), which an intake
    // edit may have made another than the job's. One transaction with its
    // journal row; throws DbError.
    void remove(const SharedState& state, const QString& paymentId) const;

private:
    std::optional<Refusal> check(const SharedState& state, const QString& amountText,
                                 const QString& dateText) const;

    QSqlDatabase m_db;
};

} // namespace payments

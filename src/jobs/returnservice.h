#pragma once

#include "jobs/stepchecks.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

struct ReturnInput
{
    QString dateReturned;
    QString reason;
};

// Part or all of a returned job's paid sum, credited to its account customer's wallet.
struct WalletCredit
{
    QString accountId;
    qint64 amount = 0;
};

// Returns a device unrepaired: what the user chose of the paid sum goes into
// the wallet, the job's payment rows go, its price and balance become 0 and
// it is marked unrepairable.
class ReturnService
{
public:
    explicit ReturnService(QSqlDatabase db) : m_db(std::move(db)) {}

    std::optional<Refusal> check(const ReturnInput& input) const;
    // One transaction: the wallet credit, the payment rows, the job row and
    // their journal rows, so that the money is never both in the wallet and in
    // the rows. A credit above what was really paid (discounts are not money)
    // throws DbError, as does a failing statement.
    void save(const QString& jobId, const ReturnInput& input, const WalletCredit& credit = {}) const;

private:
    void journalRemovedRows(const QString& jobId) const;

    QSqlDatabase m_db;
};

#pragma once

#include "jobs/stepchecks.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

struct DeliveryInput
{
    QString amount; // money text as shown; empty when nothing is taken at the counter
    QString dateDelivered;
    QString note;
};

// The job as the register handed it to the delivery dialog.
struct DeliveredJob
{
    QString id;
    QString accountId;
    qint64 price = 0;
    qint64 paidSum = 0;
};

// Hands a repaired or returned device back: the delivery date and note, and
// the money taken at the counter when nothing had been paid before.
class DeliveryService
{
public:
    explicit DeliveryService(QSqlDatabase db) : m_db(std::move(db)) {}

    std::optional<Refusal> check(const DeliveredJob& job, const DeliveryInput& input) const;
    // One transaction: the job row and, when there is one, the counter payment
    // with its settlement. The price and paid sum in `job` are read again under
    // the job's lock first and checked as check() does: a refusal then, and
    // nothing written. Throws DbError.
    std::optional<Refusal> save(DeliveredJob& job, const DeliveryInput& input) const;
    // A job that has payments takes its money in the payments window, not here.
    static bool belongsInPayments(const DeliveredJob& job, const DeliveryInput& input);

private:
    static bool booksCounterPayment(const DeliveredJob& job, const DeliveryInput& input);

    QSqlDatabase m_db;
};

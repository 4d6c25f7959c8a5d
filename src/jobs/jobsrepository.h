#pragma once

#include "jobs/job.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// The reads and single deletions of jobs that the register and the intake
// dialog make. Every method throws DbError when a statement fails.
class JobsRepository
{
public:
    explicit JobsRepository(QSqlDatabase db) : m_db(std::move(db)) {}

    // The highest code of the year plus one; 1 for the first job.
    qint64 proposedCode() const;
    std::optional<Job> jobById(const QString& id) const;
    // The first job with that code (a device that comes back).
    std::optional<Job> jobByCode(const QString& code) const;
    // The customer name of the first job with that phone; empty when none.
    QString customerByPhone(const QString& phone) const;
    qint64 paidSum(const QString& jobId) const;
    bool hasPayments(const QString& jobId) const;
    // Removes the one job row unless it has payment rows: false then, and
    // nothing removed. Throws DbError.
    bool deleteJob(const QString& jobId) const;

    // Account customers, by name.
    QStringList accountNames() const;
    // Empty when no account customer has that name.
    QString accountIdByName(const QString& name) const;
    struct Wallet
    {
        qint64 amount = 0;
        QString text;
    };
    // A job without an account customer has an empty wallet.
    Wallet accountWallet(const QString& accountId) const;

private:
    std::optional<Job> firstJob(const QString& where, const QVariant& value) const;

    QSqlDatabase m_db;
};

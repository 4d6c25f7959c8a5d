#pragma once

#include <QSqlDatabase>
#include <QString>

// The settlement computation: recomputes a job's remaining amount (price minus
// the sum of its payment rows) and its status. Runs inside the caller's
// transaction; throws DbError.
void calcu(const QSqlDatabase& db, const QString& jobId);

namespace settlement {
inline const QString kSettled = QStringLiteral("تسویه شده");
inline const QString kDebtor = QStringLiteral("بدهکار");
// Status for a remaining amount: settled at 0, debtor above, empty below.
QString statusFor(qint64 remaining);
// Makes the job's row this transaction's own until it ends (on a server;
// SQLite holds the whole file for a writer already). Every money step takes
// its job first and a wallet after, so two counters never wait on each other
// in a circle. Returns the job's price.
qint64 lockJob(const QSqlDatabase& db, const QString& jobId);
} // namespace settlement

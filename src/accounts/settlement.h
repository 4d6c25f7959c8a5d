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
} // namespace settlement

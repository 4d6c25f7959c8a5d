#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

class QSqlDriver;

// On a PostgreSQL server every change of a job is announced to every counter:
// a trigger on the year's TableTamirat sends the job's id on one channel when
// the change commits, and the registers listening there read the job again.
namespace jobnotices {

inline constexpr char kChannel[] = "nurvex_jobs";

// Makes the year's trigger when it is missing. Throws DbError.
void install(const QSqlDatabase& db, const QString& yearSchema);

// Hears the channel on this connection; every window that listens shares the
// one subscription. Returns the driver whose `notification` signal brings the
// notices. Throws DbError.
QSqlDriver* listen(const QSqlDatabase& db);

struct Notice
{
    QString yearSchema;
    qint64 jobId = 0;
};
// The notice a payload of the channel carries; nullopt for anything else.
std::optional<Notice> parse(const QString& payload);

// The job a notice of the driver's `notification` signal names, when it is
// one of this channel about a job of `yearSchema`'s year; nullopt otherwise.
std::optional<qint64> jobOfYear(const QString& channel, const QVariant& payload, const QString& yearSchema);

} // namespace jobnotices

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// On a PostgreSQL server every change of a job is announced to every counter:
// a trigger on the year's TableTamirat sends the job's id on one channel when
// the change commits, and the registers listening there read the job again.
namespace jobnotices {

inline constexpr char kChannel[] = "nurvex_jobs";

// Makes the year's trigger when it is missing. Throws DbError.
void install(const QSqlDatabase& db, const QString& yearSchema);

struct Notice
{
    QString yearSchema;
    qint64 jobId = 0;
};
// The notice a payload of the channel carries; nullopt for anything else.
std::optional<Notice> parse(const QString& payload);

} // namespace jobnotices

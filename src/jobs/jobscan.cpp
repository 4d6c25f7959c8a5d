#include "jobs/jobscan.h"

#include "core/digits.h"
#include "jobs/jobsrepository.h"

#include <QRegularExpression>

namespace jobscan {

std::optional<Label> read(const QString& typed)
{
    // At the end of what the search box holds: a scan typed after an earlier search is still read.
    // A year never starts with 0, a phone number always does.
    static const QRegularExpression label(QStringLiteral("(?:^|[^0-9])([1-9][0-9]{3})-([0-9]{1,9})$"));
    const QRegularExpressionMatch match = label.match(latinDigits(typed.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    return Label{match.captured(1), match.captured(2)};
}

Found find(const QSqlDatabase& yearDb, const QString& fiscalYear, const Label& label)
{
    // Years compared as numbers: a year typed at login as "01405" is still 1405.
    if (label.year.toInt() != latinDigits(fiscalYear.trimmed()).toInt())
        return {Found::Kind::OtherYear, QString()};
    const std::optional<Job> job = JobsRepository(yearDb).jobByCode(label.code);
    if (!job)
        return {Found::Kind::Unknown, QString()};
    return {Found::Kind::Job, job->id};
}

} // namespace jobscan

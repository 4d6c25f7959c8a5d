#pragma once

#include "print/reportlayout.h"
#include "print/reportrenderer.h"
#include "reports/work/workrows.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The jobs whose date of one step lies in a range of days, narrowed by status
// and by the beginnings of the two names; and the landscape page they print on.
namespace workreport {

// Items of the date kind list in order: received, repaired, delivered, returned.
QStringList dateKinds();
QStringList statuses();
extern const QString kAllStatuses;

struct Criteria
{
    // Position in dateKinds(); a kind never picked compares the receipt date.
    int dateKind = 0;
    QString fromKey;
    QString toKey;
    QString status;
    QString customer;
    QString account;
    // Beginning of the job code; empty lists every code.
    QString codePrefix;
};

// The message that stops the report for a range of two date keys, or empty when the range is usable.
QString rangeProblem(const QString& fromKey, const QString& toKey);

// The query behind the report: its SQL with named parameters, and their values.
struct Statement
{
    QString sql;
    QVariantMap params;
};
Statement statement(const Criteria& criteria);

// The selected TableTamirat rows, read once from first to last. `progress` is
// told the rows read so far (the total is not known: 0) every few thousand
// rows and may stop the reading, which then gives nothing. Throws DbError.
std::optional<Rows> read(const QSqlDatabase& db, const Criteria& criteria,
                         const report::PageProgress& progress = {});

struct Period
{
    QString fromDate;
    QString toDate;
    QString account;
};
QString periodLine(const Period& period);

// The rows as printed, with the totals of price and mandeh; a row's texts
// are taken from `rows` only when its page is painted.
report::Document document(const Rows& rows, const Period& period);

} // namespace workreport

#pragma once

#include "print/reportlayout.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

class QSqlQueryModel;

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

// Every column of the selected TableTamirat rows.
QSqlQuery select(const QSqlDatabase& db, const Criteria& criteria);

struct Period
{
    QString fromDate;
    QString toDate;
    QString account;
};
QString periodLine(const Period& period);

// The rows of `model` (a result of select()) as printed, with the totals of price and mandeh.
report::Document document(const QSqlQueryModel& model, const Period& period);

} // namespace workreport

#pragma once

#include "print/reportlayout.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QVector>
#include <functional>

// What each debtor still owes for the fiscal year: refills the scratch table
// Tablereport with one row per debtor, then reads it back largest sum first.
class DebtorsReport
{
public:
    struct Row
    {
        QString name;
        qint64 sum = 0;
        QString sumText;
    };
    // Told the job being looked at (from 1) and the number of jobs.
    using Progress = std::function<void(int done, int total)>;

    // The date keys the report ran over, as the work report's range keeps them.
    struct KeyRange
    {
        QString fromKey;
        QString toKey;
    };

    DebtorsReport(const QString& fiscalYear, QSqlDatabase db) : m_fiscalYear(fiscalYear), m_db(std::move(db))
    {}

    // Rewrites Tablereport in one transaction for the jobs from the fiscal
    // year's first day to `today`, and returns that range; throws DbError and
    // leaves the previous rows when a statement fails.
    KeyRange build(const QDate& today, const Progress& progress = {});
    QVector<Row> rows() const;
    report::Document document(const QVector<Row>& rows) const;

private:
    struct Debtor
    {
        // The sums by name of the column that names this debtor.
        const QHash<QString, qint64>* sums = nullptr;
        QString name;
    };

    QString m_fiscalYear;
    QSqlDatabase m_db;
};

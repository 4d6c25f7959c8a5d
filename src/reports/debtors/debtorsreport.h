#pragma once

#include "reports/engine/reportlayout.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QVector>
#include <functional>

struct SharedState;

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

    DebtorsReport(SharedState& state, QSqlDatabase db) : m_state(state), m_db(std::move(db)) {}

    // Sets ReportFromKey/ReportToKey and rewrites Tablereport in one transaction;
    // throws DbError and leaves the previous rows when a statement fails.
    // `today` ends the range.
    void build(const QDate& today, const Progress& progress = {});
    QVector<Row> rows() const;
    report::Document document(const QVector<Row>& rows) const;

private:
    struct Debtor
    {
        // The sums by name of the column that names this debtor.
        const QHash<QString, qint64>* sums = nullptr;
        QString name;
    };

    SharedState& m_state;
    QSqlDatabase m_db;
};

#pragma once

#include "jobs/jobsearch.h"

#include <QSqlQueryModel>

// The register's grid: the jobs of one search, fetched a screenful at a time
// so a year of many thousands of jobs opens at once. Cells and titles centred.
class JobListModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit JobListModel(QObject* parent = nullptr);

    // Runs the statement and shows its rows. Throws DbError.
    void load(const QSqlDatabase& db, const JobListQuery& query);
    // Fetches until `row` is loaded; false when the list is shorter.
    bool reach(int row);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// Grid column widths, in grid column order.
extern const int kJobGridWidths[kJobGridColumns];

#pragma once

#include "core/digits.h"
#include "jobs/jobsearch.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QSqlRecord>
#include <QVector>

class Database;

// The register's grid: the jobs of one search, given by id in list order.
// Rows are read from the database a page at a time as the grid shows them,
// so a list of many thousands of jobs costs no more than the screenful on
// view. Cells and titles centred.
class JobListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit JobListModel(const Database& db, QObject* parent = nullptr);

    void show(const QVector<qint64>& ids);
    // Adds jobs at the end of the list, keeping the cursor and the view.
    void append(const QVector<qint64>& ids);
    // True when the list has that row.
    bool reach(int row) const { return row >= 0 && row < rowCount(); }
    // The whole job on that row; fields absent when it cannot be read.
    QSqlRecord record(int row) const;
    // The digits the cells show; records and the edit role keep what is stored.
    void setDigits(DigitSystem digits);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    using Page = QVector<QSqlRecord>;
    const Page* page(int number) const;

    const Database& m_db;
    DigitSystem m_digits = DigitSystem::Latin;
    QVector<qint64> m_ids;
    mutable QCache<int, Page> m_pages;
};

// Grid column widths, in grid column order.
extern const int kJobGridWidths[kJobGridColumns];

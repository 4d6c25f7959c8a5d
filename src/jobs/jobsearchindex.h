#pragma once

#include "jobs/jobsearch.h"
#include "jobs/searchcolumn.h"

#include <QSqlQuery>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Database;
class JobChangeFeed;
class OrderedReading;

// The searched columns of every job of the year, in the list's order (highest
// code first), so that each keystroke of the register's search answers from
// memory within a frame however many jobs the year holds.
//
// The first reading of the jobs is done a slice at a time while the register
// is already usable; afterwards only the jobs changed since the last look are
// read again, as the feed of job changes names them.
class JobSearchIndex
{
public:
    explicit JobSearchIndex(const Database& db);
    ~JobSearchIndex();
    JobSearchIndex(const JobSearchIndex&) = delete;
    JobSearchIndex& operator=(const JobSearchIndex&) = delete;

    // Reads on for about `budgetMs` milliseconds; true once every job is in.
    // Throws DbError.
    bool readFor(int budgetMs);
    bool isComplete() const { return m_complete; }
    // Reads what is left and every job changed since. Throws DbError.
    void refresh();
    // Called when another counter's change of a job of this year arrived
    // (on a server only); refresh() then brings it in.
    void setOnNotice(std::function<void()> onNotice);

    // Ids of the jobs read so far, in list order, from `first` on.
    QVector<qint64> ids(int first = 0) const;
    int size() const { return m_size; }
    // Ids of the jobs a search lists: the columns are tried in a fixed order
    // and the first that holds a match gives the list; none gives no jobs.
    QVector<qint64> find(const QString& text, JobSearch kind) const;

private:
    enum Column { Code, Customer, AccountName, Phone, Status, Device, ColumnCount };

    // A stretch of the list. Kept short, so that a job added or changed
    // anywhere moves only its own stretch, never the whole year.
    struct Block
    {
        QVector<qint64> ids;
        QVector<QVariant> codes;
        std::array<SearchColumn, ColumnCount> columns;
        int size() const { return int(ids.size()); }
        void insert(int row, const QSqlQuery& query);
        void remove(int row);
        Block split(int row);
    };

    void start();
    void appendJob(const QSqlQuery& query);
    void insertJob(const QSqlQuery& query);
    void removeJobs(const QVector<qint64>& ids);
    void applyChanges();

    const Database& m_db;
    std::unique_ptr<JobChangeFeed> m_changes;
    std::unique_ptr<OrderedReading> m_reading;
    bool m_complete = false;
    std::vector<Block> m_blocks;
    int m_size = 0;
};

#pragma once

#include "jobs/jobsearch.h"
#include "jobs/searchcolumn.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Database;
class JobReading;

// The searched columns of every job of the year, in the list's order (highest
// code first), so that each keystroke of the register's search answers from
// memory within a frame however many jobs the year holds.
//
// The first reading of the jobs is done a slice at a time while the register
// is already usable; afterwards only the jobs changed since the last look are
// read again. Changes are noted by temporary triggers on this connection, so
// no writer of jobs has to remember to report them; on a PostgreSQL server by
// the server's notices, which bring the other counters' changes too.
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
    void setOnNotice(std::function<void()> onNotice) { m_onNotice = std::move(onNotice); }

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
    void noteChanges();
    // Ids of the jobs changed since the last look; taken by forgetChanges().
    QVector<qint64> changedJobs() const;
    void forgetChanges(const QVector<qint64>& applied);
    // True when the changes since the last look cannot be known any more: the
    // connection was opened again since.
    bool changesLost() const;

    const Database& m_db;
    std::unique_ptr<JobReading> m_reading;
    bool m_complete = false;
    std::vector<Block> m_blocks;
    int m_size = 0;
    // On a server: the connection whose notices are heard, and the jobs they named.
    QPointer<QSqlDriver> m_listeningOn;
    std::unique_ptr<QObject> m_listener;
    QSet<qint64> m_noticed;
    std::function<void()> m_onNotice;
};

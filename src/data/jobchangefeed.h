#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDriver>
#include <QVector>
#include <functional>
#include <memory>

class Database;

// Calls `heard` with the id of each job of the open year whose change the
// server announces, this counter's own and every other counter's, for as long
// as `receiver` lives or the returned connection is not cut. A file is written
// by this program alone, so there nothing is announced and the connection is
// empty. Throws DbError when the server's notices cannot be heard.
QMetaObject::Connection hearJobChanges(const Database& db, QObject* receiver,
                                       std::function<void(qint64 job)> heard);

// The jobs of the open year changed since the last look, so that a copy of
// them in memory is brought up to date by reading only those again. Changes
// are noted by temporary triggers on the connection of a file, so no writer of
// jobs has to remember to report them; on a server they are heard from its
// notices, which bring the other counters' changes too.
class JobChangeFeed
{
public:
    explicit JobChangeFeed(const Database& db);
    ~JobChangeFeed();
    JobChangeFeed(const JobChangeFeed&) = delete;
    JobChangeFeed& operator=(const JobChangeFeed&) = delete;

    // Notes every change from now on; on a connection already noted, the
    // changes noted so far stay. Throws DbError.
    void start();
    // Ids of the jobs changed since start() and not forgotten. Throws DbError.
    QVector<qint64> changed() const;
    // Forgets the changes once they are applied. Throws DbError.
    void forget(const QVector<qint64>& applied);
    // True when the changes since start() cannot be known any more: the
    // connection was opened again since.
    bool lost() const;
    // Called at once when the server announces a change (on a server only);
    // changed() then names the job.
    void setOnHeard(std::function<void()> onHeard) { m_onHeard = std::move(onHeard); }

private:
    const Database& m_db;
    // On a server: the connection whose notices are heard, and the jobs they named.
    QPointer<QSqlDriver> m_listeningOn;
    std::unique_ptr<QObject> m_listener;
    QSet<qint64> m_heard;
    std::function<void()> m_onHeard;
};

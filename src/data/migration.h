#pragma once

#include "data/databaseserver.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QSqlDatabase;

// Moves a one-counter shop to a PostgreSQL server: the common file and every
// year file of an SQLite data folder become the schemas "common" and
// "year_<year>" of the server's database, made by the program's own schema
// steps. Everything is written in one transaction, and committed only when
// every table holds as many rows on the server as in its file, with the same
// sum in every money column. Ids are kept, and each identity goes on after the
// highest id the file ever gave, so no id is used twice.
class ShopMigration
{
public:
    // What one table holds: its rows and the sum of each money column.
    struct Tally
    {
        QString schema;
        QString table;
        qint64 rows = 0;
        QMap<QString, qint64> moneySums;
        bool operator==(const Tally& other) const
        {
            return rows == other.rows && moneySums == other.moneySums;
        }
    };

    ShopMigration(QString dataRoot, DatabaseServer server);

    // Copies and checks; false leaves the server as it was. The cause is in
    // errorText() (for the log) and userMessage() (Persian, for the user).
    bool run();

    // The years found in the data folder, in order.
    QStringList years() const { return m_years; }
    // The tallies of the copied tables, as the files and the server agreed on them.
    const QVector<Tally>& tallies() const { return m_tallies; }
    // One line per table: its rows and money sums, for the log.
    QStringList reportLines() const;
    QString errorText() const { return m_error; }
    QString userMessage() const { return m_message; }

    // Told of each table once its rows are on the server, so a long move shows it goes on.
    void setProgress(std::function<void(const QString& table, qint64 rows)> progress)
    {
        m_progress = std::move(progress);
    }

    // Runs on the server's connection after the copy and before the check,
    // inside the transaction (tests change a row there to see the check refuse).
    void setBeforeCheck(std::function<void(const QSqlDatabase&)> step) { m_beforeCheck = std::move(step); }

private:
    struct Source;
    bool findSources(QVector<Source>& sources);
    bool copyAll(const QVector<Source>& sources);
    bool fail(const QString& message, const QString& detail);

    QString m_dataRoot;
    DatabaseServer m_server;
    QStringList m_years;
    QVector<Tally> m_tallies;
    QString m_error;
    QString m_message;
    std::function<void(const QSqlDatabase&)> m_beforeCheck;
    std::function<void(const QString&, qint64)> m_progress = [](const QString&, qint64) {};
};

// The columns that hold money, in any table that has them.
QStringList moneyColumns();

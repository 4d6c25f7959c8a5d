#pragma once

#include "data/databaseserver.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// PostgreSQL's own dump tools, pg_dump and pg_restore, run for the backups of
// a shop on a server. They are started with an argument list, never through a
// shell, and reach the server the way the program does: host, port, user,
// service and TLS mode through libpq's environment, the password (if any)
// from the user's owner-only ~/.pgpass, never on a command line.
namespace pgtools {

// Called again and again while a tool runs, so the window stays alive.
using Tick = std::function<void()>;

QProcessEnvironment environmentFor(const DatabaseServer& server);

// Receives what a tool writes to its standard output, piece by piece.
using Output = std::function<void(const QByteArray&)>;

// Runs `program` with `arguments` to its end. False when it cannot start,
// fails or ends with an error; its own words are then in *error.
bool run(const QString& program, const QStringList& arguments, const DatabaseServer& server, const Tick& tick,
         QString* error, const Output& output = {});

// The rows of each table a dump holds ("schema.table", as the server names
// it), counted from the dump read back as SQL text.
class DumpCounter
{
public:
    void add(const QByteArray& sqlText);
    QMap<QString, qint64> rows;
    QSet<QString> schemas;

private:
    QByteArray m_pending;
    QString m_table;
};

// Dumps `schemas` of the server's database in the custom format to `target`:
// written under a temporary name, read back completely (see check()),
// and only then put in place of an earlier `target`.
bool dump(const DatabaseServer& server, const QStringList& schemas, const QString& target, const Tick& tick,
          QString* error);

// True when a dump reads completely, every row of it; `counter` receives
// its schemas and the rows of each table.
bool check(const QString& dumpFile, const DatabaseServer& server, const Tick& tick, DumpCounter* counter,
           QString* error);

// Restores a dump into the (existing, empty) database `database` of the server,
// all of it or nothing.
bool restore(const QString& dumpFile, const DatabaseServer& server, const QString& database, const Tick& tick,
             QString* error);

} // namespace pgtools

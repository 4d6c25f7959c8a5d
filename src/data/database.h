#pragma once

#include "data/databaseserver.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class Clock;

// The program's one connection: the year file is the main database and the
// common file is attached as "common", so a step that writes both files
// commits in one transaction. Table names are unique across the two files,
// so statements name tables without a prefix.
// On a PostgreSQL server the common tables live in schema "common" and each
// fiscal year in schema "year_<year>" of one database; the search path names
// the year's schema, then "common", so the same statements find the same tables.
class Database
{
public:
    explicit Database(QString connectionName = QStringLiteral("nurvex"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) both files and brings their schema up to date.
    // The year file's name ("1403.db") is its fiscal year, which the file records.
    // On failure returns false, leaves the connection closed and puts the cause
    // in *error; `failedPath` names the file that could not be opened.
    bool open(const QString& commonPath, const QString& yearPath, QString* error, QString* failedPath);
    // Opens (creating when missing) the common file alone, as the main database:
    // enough to read and write users before any fiscal year is chosen.
    bool openCommon(const QString& commonPath, QString* error);

    // Where open(), openCommon() and the server forms below connect: SQLite
    // files unless a server is set.
    void setServer(const DatabaseServer& server) { m_server = server; }
    const DatabaseServer& server() const { return m_server; }
    bool onServer() const { return m_server.onServer(); }

    // The server forms of open() and openCommon(): the year is its schema,
    // created when missing. A server that cannot be reached leaves everything
    // as it was; the cause is in *error.
    bool openYearOnServer(const QString& fiscalYear, QString* error);
    bool openCommonOnServer(QString* error);
    // Whether the server holds the year, asked before the login creates it;
    // false too when the server cannot be reached (the cause is in *error).
    bool serverHasYear(const QString& fiscalYear, QString* error);
    // Connects to the server and touches no schema: for tools that look at or
    // prepare the server as it is. Closed again on failure.
    bool openServerSession(QString* error);
    void close();
    bool isOpen() const;

    QSqlDatabase handle() const;
    // The clock that stamps what is written through this connection (the
    // journal's rows): the system's until another is set. It must outlive
    // this object or be replaced first.
    void setClock(const Clock& clock);
    // Runs each time a fiscal year has opened, before the opener goes on; the
    // program carries the year's paid sums into the money journal there.
    void setYearOpened(std::function<void(const QSqlDatabase& db)> hook) { m_yearOpened = std::move(hook); }
    QString commonPath() const { return m_commonPath; }
    QString yearPath() const { return m_yearPath; }

private:
    // Opens `path` as the main database with a rollback journal; closed again on failure.
    bool connect(const QString& path, QString* error);

    QString m_connectionName;
    DatabaseServer m_server;
    QString m_commonPath;
    QString m_yearPath;
    std::function<void(const QSqlDatabase& db)> m_yearOpened;
};

// The clock set on the Database that owns `db`'s connection; the system's for
// any other connection. Lets the rules that are handed only a connection read
// the program's one clock.
const Clock& clockOf(const QSqlDatabase& db);

// Who works on the connection, set at login: what is written through it (the
// journal's rows) names them. Empty until set.
void setUserOf(const QSqlDatabase& db, const QString& userName);
QString userOf(const QSqlDatabase& db);

// The schema of a fiscal year on a server.
QString yearSchemaName(const QString& fiscalYear);

// Creates an empty database file readable and writable by its owner only,
// so neither the data nor its journal is open to other users of the machine.
bool createPrivateFile(const QString& path, QString* error);

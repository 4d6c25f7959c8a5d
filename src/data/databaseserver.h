#pragma once

#include <QString>
#include <functional>

// Where the shop's data lives: SQLite files in the data folder (one counter),
// or a PostgreSQL server several counters share. A password is never part of
// it: libpq finds one in the user's owner-only ~/.pgpass itself, or the
// service names a pg_service.conf entry.
struct DatabaseServer
{
    enum class Engine { Sqlite, Postgresql };

    Engine engine = Engine::Sqlite;
    QString host; // a name, an address, or the folder of a Unix socket; empty: libpq's default
    int port = 0; // 0: libpq's default
    QString name; // the database
    QString user;
    QString service;
    // TLS whenever the server offers it, unless the shop asks for more:
    // "require" (always encrypted), "verify-ca" (and the server's certificate
    // signed by `sslRootCert`), "verify-full" (and issued to `host`). The
    // default stays "prefer" because a shop's server often has no certificate
    // of its own yet, and an update must not cut the counters off it; the
    // README shows how a shop moves to verify-full.
    QString sslMode = QStringLiteral("prefer");
    // The certificate (or its authority's) the server's one is checked
    // against; empty: libpq's own ~/.postgresql/root.crt.
    QString sslRootCert;

    bool onServer() const { return engine == Engine::Postgresql; }

    // Reads the "Database/…" keys of nurvex.ini through `value` (Engine, Host,
    // Port, Name, User, Service, SslMode, SslRootCert). A missing Engine is
    // SQLite. An SslMode that would let the connection go unencrypted
    // ("disable", "allow") is refused, as is a root certificate file that is not there. Returns
    // false with a Persian sentence in *error for a value the program cannot use.
    static bool fromConfig(const std::function<QString(const QString&)>& value, DatabaseServer* server,
                           QString* error);
    // A libpq "key=value …" connection text (host, hostaddr, port, dbname,
    // user, service, sslmode), as the test runner and tools hand it over.
    static DatabaseServer fromConnectionText(const QString& text);

    // The connection options Qt's PostgreSQL driver passes on to libpq beside
    // host, port, database and user.
    QString connectOptions() const;
    // "host:port/database" (or the service) for the user, left to right.
    QString display() const;
};

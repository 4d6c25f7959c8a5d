#pragma once

#include "data/databaseserver.h"

#include <QString>

// The engine a test program runs on: SQLite files, unless NURVEX_TEST_ENGINE
// is "postgresql"; then the PostgreSQL server NURVEX_TEST_PG names
// ("host=… port=… user=… dbname=…"), which the test runner starts.
namespace testengine {

bool onServer();
// The server of NURVEX_TEST_PG, connected to its own database.
DatabaseServer adminServer();

} // namespace testengine

// A database of its own on the test server, so each fixture starts as empty
// as a fresh data folder; dropped again when the fixture ends. Nothing on SQLite.
class ScratchServerDatabase
{
public:
    ScratchServerDatabase();
    ~ScratchServerDatabase();
    ScratchServerDatabase(const ScratchServerDatabase&) = delete;
    ScratchServerDatabase& operator=(const ScratchServerDatabase&) = delete;

    // The server with this scratch database; the SQLite default off the server.
    const DatabaseServer& server() const { return m_server; }

private:
    DatabaseServer m_server;
};

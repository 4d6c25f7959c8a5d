#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The SQLite connection behind `db`; null for any other engine.
sqlite3* sqliteHandle(const QSqlDatabase& db);

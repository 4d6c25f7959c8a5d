#pragma once

#include <QString>

class Database;

// Where the shop's data is, as the login and the about screen show it:
// "PostgreSQL: host:port/database" or "SQLite: <folder>", laid out left to right.
QString dataPlaceText(const Database& db, const QString& dataRoot);

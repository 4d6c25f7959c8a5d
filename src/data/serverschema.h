#pragma once

#include "data/databaseserver.h"

#include <QString>

// Whether the server's database holds the schema (made by the program's own
// schema steps, so its version table is there). False too when the server
// cannot be reached; the cause is then in *error.
bool serverHasSchema(const DatabaseServer& server, const QString& schemaName, QString* error);

// Whether the server holds a shop's common tables: a first start asks before it makes them.
inline bool serverHasShop(const DatabaseServer& server, QString* error)
{
    return serverHasSchema(server, QStringLiteral("common"), error);
}

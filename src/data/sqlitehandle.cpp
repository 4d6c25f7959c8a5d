/*
 * Unwraps the native connection pointer from Qt's driver handle.
 */
#include "data/sqlitehandle.h"

#include <QSqlDriver>
#include <QVariant>

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // The cast below is unchecked, so the type name must match first.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

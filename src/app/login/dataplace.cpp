#include "app/login/dataplace.h"

#include "core/bidi.h"
#include "data/database.h"

#include <QDir>

QString dataPlaceText(const Database& db, const QString& dataRoot)
{
    if (db.onServer())
        return bidi::leftToRight(QStringLiteral("PostgreSQL: ") + db.server().display());
    return bidi::leftToRight(QStringLiteral("SQLite: ") + QDir::toNativeSeparators(dataRoot));
}

/*
 * Tells which fiscal years lie beside the open one and looks into another year for a row. Each
 * question about a connection is answered in one of two ways: on PostgreSQL a year is a schema
 * reached over the same connection, otherwise it is a file in the directory of the open database.
 * The years otherYears() lists are the ones to hand to findsInYear().
 */
#include "data/fiscalyears.h"

#include "data/database.h"
#include "data/databasefile.h"
#include "data/sql.h"
#include "data/sqldialect.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace fiscalyears {

QString fileName(const QString& fiscalYear)
{
    return fiscalYear.trimmed() + QStringLiteral(".db");
}

QString yearOfFile(const QString& fileName)
{
    // The anchors and the exact four digits turn away names such as "1403-copy.db"; without a
    // match captured(1) is empty.
    static const QRegularExpression yearFile(QStringLiteral("^([0-9]{4})\\.db$"));
    return yearFile.match(fileName).captured(1);
}

QString openYear(const QSqlDatabase& db)
{
    // On a server the year is the schema first on the search path.
    if (sqldialect::isPostgres(db))
        return scalar(db, QStringLiteral("select current_schema()")).toString().section(QLatin1Char('_'), 1);
    // "/data/1403.db" gives "1403", just as the schema "year_1403" does above by dropping what
    // precedes the first underscore.
    return QFileInfo(db.databaseName()).completeBaseName();
}

QStringList otherYears(const QSqlDatabase& db)
{
    QStringList years;
    if (sqldialect::isPostgres(db)) {
        QSqlQuery schemas =
            runSql(db, QStringLiteral("select schema_name from information_schema.schemata"
                                      " where schema_name ~ '^year_[0-9]{4}$'"
                                      " and schema_name <> current_schema() order by schema_name"));
        while (schemas.next())
            years << schemas.value(0).toString().section(QLatin1Char('_'), 1);
        return years;
    }
    const QFileInfo open(db.databaseName());
    for (const QString& file : open.dir().entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
        const QString year = yearOfFile(file);
        // The pattern "*.db" also lets in files that are not named after a year, so the name is
        // checked again here.
        if (!year.isEmpty() && file != open.fileName())
            years << year;
    }
    return years;
}

Found findsInYear(const QSqlDatabase& db, const QString& fiscalYear, const QString& select,
                  const QVariantMap& params)
{
    // The "%1" of the select becomes the schema's name and a dot here, and nothing for a file,
    // where the tables stand unqualified.
    if (sqldialect::isPostgres(db))
        return scalar(db, select.arg(yearSchemaName(fiscalYear) + QLatin1Char('.')), params).isValid()
                   ? Found::Yes
                   : Found::No;
    const FileConnection year(QFileInfo(db.databaseName()).dir().filePath(fileName(fiscalYear)),
                              QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!year.isOpen())
        return Found::Unreadable;
    // SQLite may open a damaged file without complaint and fail at the first query, so an error
    // here also means Unreadable.
    try {
        return scalar(year.db(), select.arg(QString()), params).isValid() ? Found::Yes : Found::No;
    } catch (const DbError&) {
        return Found::Unreadable;
    }
}

} // namespace fiscalyears

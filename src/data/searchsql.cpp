#include "data/searchsql.h"

#include "core/searchtext.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/sqldialect.h"
#include "data/sqlitehandle.h"

#include <sqlite3.h>

namespace {

void searchKey(sqlite3_context* context, int, sqlite3_value** args)
{
    sqlite3_value* value = args[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(value));
    if (text == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int bytes = sqlite3_value_bytes16(value);
    const QString keyed = searchtext::key(QStringView(text, bytes / 2));
    sqlite3_result_text16(context, keyed.utf16(), int(keyed.size() * 2), SQLITE_TRANSIENT);
}

// A PostgreSQL literal of Unicode escapes (U&'\0041…'), whatever the characters.
QString unicodeLiteral(const QString& text)
{
    QString literal = QStringLiteral("U&'");
    for (const QChar c : text)
        literal += QStringLiteral("\\%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    return literal + QLatin1Char('\'');
}

// The rule as PostgreSQL runs it, read off the rule itself one character at
// a time: a ligature is replaced by its letters first, translate() then
// changes what maps to one character and removes what maps to none (last in
// its list, without a counterpart), and runs of spaces are joined and the
// ends trimmed as the rule does. Characters are all the rule looks at, so
// this is the whole of it.
QString serverFunctionBody()
{
    QString from, to, dropped;
    QString text = QStringLiteral("$1");
    for (char32_t code = 1; code <= 0xFFFF; ++code) {
        const QChar c{char16_t(code)};
        if (c.isSurrogate())
            continue;
        const QString keyed = searchtext::charKey(c);
        if (keyed == QStringView(&c, 1))
            continue;
        if (keyed.isEmpty()) {
            dropped += c;
        } else if (keyed.size() == 1) {
            from += c;
            to += keyed;
        } else {
            text = QStringLiteral("replace(%1, %2, %3)").arg(text, unicodeLiteral(c), unicodeLiteral(keyed));
        }
    }
    return QStringLiteral("SELECT btrim(regexp_replace(translate(%1, %2, %3), ' {2,}', ' ', 'g'), ' ')")
        .arg(text, unicodeLiteral(from + dropped), unicodeLiteral(to));
}

void addServerSearchFunction(const QSqlDatabase& db)
{
    const QString body = serverFunctionBody();
    const QString name = QLatin1String(searchtext::kSqlFunction);
    const QVariant stored = scalar(db,
                                   QStringLiteral("SELECT p.prosrc FROM pg_proc p JOIN pg_namespace n"
                                                  " ON n.oid = p.pronamespace WHERE n.nspname = 'common'"
                                                  " AND p.proname = :name"),
                                   {{QStringLiteral("name"), name}});
    if (stored.toString() == body)
        return;
    // Made again only when the rule changed: an older program's counters keep
    // theirs until this one takes over.
    Transaction tx(db);
    sqldialect::lockUntilCommit(db, schema::kSchemaLockKey);
    runSql(db, QStringLiteral("CREATE OR REPLACE FUNCTION common.%1(text) RETURNS text LANGUAGE sql"
                              " IMMUTABLE STRICT PARALLEL SAFE AS $body$%2$body$")
                   .arg(name, body));
    tx.commit();
}

} // namespace

void addSearchFunction(const QSqlDatabase& db)
{
    if (sqldialect::isPostgres(db)) {
        addServerSearchFunction(db);
        return;
    }
    sqlite3* connection = sqliteHandle(db);
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (connection == nullptr ||
        sqlite3_create_function_v2(connection, searchtext::kSqlFunction, 1, flags, nullptr, searchKey,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("the search function could not be added"));
}

QString keyed(const QString& column)
{
    return QLatin1String(searchtext::kSqlFunction) + QLatin1Char('(') + column + QLatin1Char(')');
}

QString containsPattern(const QString& typed)
{
    return QLatin1Char('%') + likeLiteral(searchtext::typedKey(typed)) + QLatin1Char('%');
}

QString prefixPattern(const QString& typed)
{
    return likeLiteral(searchtext::typedKey(typed)) + QLatin1Char('%');
}

QSqlQuery selectBySpelling(const QSqlDatabase& db, const QString& table, const QString& column,
                           const QString& name)
{
    return runSql(db,
                  QStringLiteral("select * from %1 where %2=:key order by %3 is distinct from :exact, id")
                      .arg(table, keyed(column), column),
                  {{QStringLiteral("key"), searchtext::key(name)}, {QStringLiteral("exact"), name}});
}

#include "data/sql.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

[[noreturn]] void fail(const QSqlQuery& query, const QString& sql)
{
    throw DbError(query.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
}

} // namespace

QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query(db);
    // PostgreSQL prepares only statements that read or write rows: the others
    // (the schema's) go as they are. None of them carries a value.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            fail(query, sql);
        return query;
    }
    if (!query.prepare(sql))
        fail(query, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        fail(query, sql);
    return query;
}

qint64 insertReturningId(const QSqlDatabase& db, const QString& insert, const QVariantMap& params)
{
    QSqlQuery query = runSql(db, insert + QStringLiteral(" returning id"), params);
    if (!query.next())
        throw DbError(QStringLiteral("no id came back [") + insert + QLatin1Char(']'));
    return query.value(0).toLongLong();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = runSql(db, sql, params);
    return query.next() ? query.value(0) : QVariant();
}

QString columnText(const QSqlQuery& query, const QString& column)
{
    const QVariant value = query.value(column);
    return value.isNull() ? QString() : value.toString().trimmed();
}

qint64 columnInt(const QSqlQuery& query, const QString& column)
{
    return query.value(column).toLongLong();
}

QVariant idOf(const QString& text)
{
    bool numeric = false;
    const qint64 id = text.trimmed().toLongLong(&numeric);
    return numeric ? QVariant(id) : QVariant();
}

QString likeLiteral(const QString& typed)
{
    QString escaped;
    escaped.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    QSqlDatabase handle = m_db;
    if (!handle.transaction())
        throw DbError(handle.lastError().text());
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        const QString error = m_db.lastError().text();
        m_db.rollback();
        m_done = true;
        throw DbError(error);
    }
    m_done = true;
}

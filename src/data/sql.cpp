#include "data/sql.h"
#include "data/sqlonce.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

namespace {

[[noreturn]] void fail(const QSqlQuery& query, const QString& sql)
{
    throw DbError(query.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'),
                  query.lastError().nativeErrorCode());
}

QSqlQuery runPrepared(QSqlQuery query, const QString& sql, const QVariantMap& params)
{
    if (!query.prepare(sql))
        fail(query, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        fail(query, sql);
    return query;
}

} // namespace

bool DbError::isConflict() const
{
    // PostgreSQL's "deadlock_detected" and "serialization_failure".
    return m_sqlState == QLatin1String("40P01") || m_sqlState == QLatin1String("40001");
}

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
    return runPrepared(std::move(query), sql, params);
}

QSqlQuery runSqlOnce(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    return runPrepared(std::move(query), sql, params);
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

namespace {

// How many Transactions are open on each connection. One begun inside another
// is a savepoint of the outer one: its commit keeps its work for the outer
// one to commit or roll back, so a step that is a transaction of its own can
// also be part of a larger one.
// Per thread: a connection lives in the thread that made it, and the modem
// worker and the racing counters write from threads of their own.
QHash<QString, int>& openTransactions()
{
    thread_local QHash<QString, int> depth;
    return depth;
}

QString savepointName(int depth)
{
    return QStringLiteral("nested_%1").arg(depth);
}

} // namespace

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    int& depth = openTransactions()[m_db.connectionName()];
    if (depth > 0) {
        runSql(m_db, QStringLiteral("SAVEPOINT ") + savepointName(depth));
    } else {
        QSqlDatabase handle = m_db;
        if (!handle.transaction())
            throw DbError(handle.lastError().text());
    }
    ++depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    const int depth = --openTransactions()[m_db.connectionName()];
    if (depth == 0) {
        m_db.rollback();
        return;
    }
    QSqlQuery undo(m_db);
    undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(depth));
    undo.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(depth));
}

void Transaction::commit()
{
    const int depth = --openTransactions()[m_db.connectionName()];
    m_done = true;
    if (depth > 0) {
        QSqlQuery keep(m_db);
        if (!keep.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(depth)))
            throw DbError(keep.lastError().text());
        return;
    }
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        throw DbError(error.text(), error.nativeErrorCode());
    }
}

void retryOnConflict(const QSqlDatabase& db, const std::function<void()>& step)
{
    // Each attempt waits on the other counter's locks, so a few are enough.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const DbError& error) {
            if (!error.isConflict() || attempt == kAttempts ||
                openTransactions().value(db.connectionName()) > 0)
                throw;
            qInfo("another counter's step came first; starting again: %s", error.what());
        }
    }
}

#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

// A database statement that failed. Callers that write several rows catch it
// around a Transaction, so the whole step rolls back and the user is told.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& what, const QString& sqlState = QString())
        : std::runtime_error(what.toStdString()), m_sqlState(sqlState)
    {}
    // True when the server gave the step up to let another counter's step go
    // on (a deadlock or a serialization failure): nothing of it was kept, and
    // the same step run again from its start may well succeed.
    bool isConflict() const;

private:
    QString m_sqlState;
};

// Prepares `sql`, binds each named parameter (":p1" → value) and runs it.
// Every user-typed value reaches the database this way, never inside the SQL text.
QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Runs an INSERT of one row and gives the new row's id (both engines add
// "RETURNING id"; PostgreSQL's driver knows no last insert id). Throws DbError.
qint64 insertReturningId(const QSqlDatabase& db, const QString& insert, const QVariantMap& params);

// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Text of a column as the screens read it: trimmed, an absent value is "".
QString columnText(const QSqlQuery& query, const QString& column);

// Integer of a column; an absent or non-numeric value is 0.
qint64 columnInt(const QSqlQuery& query, const QString& column);

// The key a text names, bound where a key column is compared: its number, or
// null, which matches no row, for a text that names none (an empty selection).
// PostgreSQL refuses to compare a number column with such a text at all.
QVariant idOf(const QString& text);

// Escapes LIKE wildcards so typed text matches as it stands; use with ESCAPE '\'.
QString likeLiteral(const QString& typed);

// Runs `step`, a step that opens its own Transaction, once more (a few times
// at most) when the server gave it up in a conflict with another counter.
// Inside another transaction the conflict is left to the outer step, which
// alone can start again. Throws the step's DbError otherwise.
void retryOnConflict(const QSqlDatabase& db, const std::function<void()>& step);

// One unit of work over both database files: commits together or not at all.
// Rolls back in the destructor unless commit() was called.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

/*
 * Reads a selection forward, row by row, behind one interface with two engines. The constructor
 * picks the engine once: SQLite's own statement when the connection yields a SQLite handle, the Qt
 * driver otherwise. After that next(), text() and integer() are passed straight on to it. A row
 * must be reached with next() before its values are read, and the next call of next() ends the
 * life of the text views taken from it.
 */
#include "data/forwardrows.h"

#include "data/sql.h"
#include "data/sqlitehandle.h"
#include "data/sqlonce.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QVector>
#include <sqlite3.h>

// What both engines offer. The destructor is virtual because ForwardRows deletes the engine
// through this type.
class ForwardRows::Engine
{
public:
    virtual ~Engine() = default;
    virtual bool next() = 0;
    virtual QStringView text(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
};

namespace {

// SQLite's statement, stepped directly: its values are read where the engine keeps them.
class FileRows final : public ForwardRows::Engine
{
public:
    FileRows(sqlite3* connection, const QString& sql, const QVariantMap& params) : m_connection(connection)
    {
        // The length is passed in bytes, so a statement of 100 UTF-16 units is given as 200.
        if (sqlite3_prepare16_v2(connection, sql.utf16(), int(sql.size() * sizeof(char16_t)), &m_statement,
                                 nullptr) != SQLITE_OK)
            fail(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            const int index = sqlite3_bind_parameter_index(m_statement, (QLatin1Char(':') + it.key()).toUtf8());
            // A parameter the statement does not name is passed over rather than refused, so the
            // map may hold more than this select uses.
            if (index == 0)
                continue;
            if (bind(index, it.value()) != SQLITE_OK)
                fail(sql);
        }
    }
    ~FileRows() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        // Anything but a row or the regular end is an error, so a read cut short is not taken for
        // a complete one.
        if (step != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_sql(m_statement)));
        return false;
    }
    QStringView text(int column) const override
    {
        // The text is asked for before its length: this call may convert the value to UTF-16, and
        // the byte count must belong to the converted form. Halving it gives the UTF-16 units, and
        // a database NULL gives an empty view.
        const auto* chars = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
        return chars ? QStringView(chars, sqlite3_column_bytes16(m_statement, column) / 2) : QStringView();
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }

private:
    int bind(int index, const QVariant& value)
    {
        // Tested before the type, since a null QVariant of an integer type would otherwise be
        // bound as 0.
        if (value.isNull())
            return sqlite3_bind_null(m_statement, index);
        // Whole numbers and booleans are bound as integers; other types, a double among them, are
        // bound as their text.
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return sqlite3_bind_int64(m_statement, index, value.toLongLong());
        default: {
            const QString text = value.toString();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as `text` is gone when this block
            // ends.
            return sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                                       SQLITE_TRANSIENT);
        }
        }
    }
    [[noreturn]] void fail(const QString& sql) const
    {
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_connection)) + QStringLiteral(" [") + sql +
                      QLatin1Char(']'));
    }

    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

// Any other engine through its Qt driver, one row held at a time.
class DriverRows final : public ForwardRows::Engine
{
public:
    DriverRows(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
        : m_query(runSqlOnce(db, sql, params))
    {}
    bool next() override
    {
        // The texts belong to the row being left; kept, they would be returned for the new one.
        m_texts.clear();
        if (m_query.next())
            return true;
        // The query's next() is false both at the end and on failure, so the error has to be asked
        // for.
        if (m_query.lastError().isValid())
            throw DbError(m_query.lastError().text());
        return false;
    }
    QStringView text(int column) const override
    {
        // A view needs a string that outlives this call, so the first text() of a row converts all
        // its columns into m_texts and later calls reuse them.
        if (m_texts.isEmpty())
            for (int i = 0, count = m_query.record().count(); i < count; ++i) {
                const QVariant value = m_query.value(i);
                m_texts << (value.isNull() ? QString() : value.toString());
            }
        return m_texts.at(column);
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }

private:
    QSqlQuery m_query;
    mutable QVector<QString> m_texts;
};

} // namespace

ForwardRows::ForwardRows(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    if (sqlite3* connection = sqliteHandle(db))
        m_engine = std::make_unique<FileRows>(connection, sql, params);
    else
        m_engine = std::make_unique<DriverRows>(db, sql, params);
}

// Defined here because unique_ptr needs the complete Engine to delete it, and the header only
// declares it.
ForwardRows::~ForwardRows() = default;

bool ForwardRows::next()
{
    return m_engine->next();
}

QStringView ForwardRows::text(int column) const
{
    return m_engine->text(column);
}

qint64 ForwardRows::integer(int column) const
{
    return m_engine->integer(column);
}

/*
 * Reads a select newest key first, one row per call of next(). On SQLite one forward-only
 * statement gives everything; on PostgreSQL the constructor prepares two page statements, and
 * next() runs keyed pages until they end, then pages of rows whose key is null. The last key and
 * id handed over are the state that joins one page to the next.
 */
#include "data/orderedreading.h"

#include "data/sql.h"
#include "data/sqldialect.h"

#include <QSqlError>
#include <limits>

namespace {

// A page is read in well under a frame on a busy year.
constexpr int kPageRows = 1024;
constexpr qint64 kAbove = std::numeric_limits<qint64>::max();

void prepare(QSqlQuery& query, const QString& sql)
{
    if (!query.prepare(sql))
        throw DbError(query.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
}

void execute(QSqlQuery& query)
{
    if (!query.exec())
        throw DbError(query.lastError().text() + QStringLiteral(" [") + query.lastQuery() + QLatin1Char(']'));
}

} // namespace

OrderedReading::OrderedReading(const QSqlDatabase& db, const QString& select, const QString& key)
    : m_whole(db), m_keyed(db), m_unkeyed(db)
{
    if (!sqldialect::isPostgres(db)) {
        m_whole.setForwardOnly(true);
        prepare(m_whole, select + QStringLiteral(" order by %1 desc nulls last").arg(key));
        execute(m_whole);
        return;
    }
    // Rows that share a key follow each other by id, so that a page ending
    // amid them goes on where it stopped.
    prepare(m_keyed, select + QStringLiteral(" where %1 <= :key and (%1 < :same_key or id < :id)"
                                             " order by %1 desc, id desc limit %2")
                                  .arg(key)
                                  .arg(kPageRows));
    prepare(m_unkeyed, select + QStringLiteral(" where %1 is null and id < :id order by id desc limit %2")
                                    .arg(key)
                                    .arg(kPageRows));
    // Starting at the largest value leaves the first page unbounded above.
    m_lastKey = kAbove;
    m_lastId = kAbove;
    readPage();
}

void OrderedReading::readPage()
{
    QSqlQuery& page = m_keyedDone ? m_unkeyed : m_keyed;
    if (!m_keyedDone) {
        page.bindValue(QStringLiteral(":key"), m_lastKey);
        page.bindValue(QStringLiteral(":same_key"), m_lastKey);
    }
    page.bindValue(QStringLiteral(":id"), m_lastId);
    execute(page);
    m_current = &page;
    m_pageRows = 0;
}

bool OrderedReading::next()
{
    for (;;) {
        if (m_current->next()) {
            ++m_pageRows;
            return true;
        }
        // next() on the query is false for a failure as well as for the end; without this test a
        // broken read would pass for a complete list.
        if (m_current->lastError().isValid())
            throw DbError(m_current->lastError().text());
        if (m_current == &m_whole)
            return false;
        // A full page may have more behind it, so the query steps back to its last row for the
        // next bounds: after key 50, id 7 come ids below 7 at key 50, then lower keys. Exactly
        // 1024 rows cost one more, empty page.
        if (m_pageRows == kPageRows) {
            m_current->last();
            m_lastKey = m_current->value(1);
            m_lastId = m_current->value(0);
        } else if (!m_keyedDone) {
            // The rows without a key have ids of their own order, so the id bound starts again
            // from the top.
            m_keyedDone = true;
            m_lastId = kAbove;
        } else {
            return false;
        }
        readPage();
    }
}

/*
 * Walks all jobs from the highest code down, through one streamed query or, on PostgreSQL, through
 * pages. There the constructor reads the first page, and next() fetches another when the current
 * one runs out. Jobs with a code come first, then those without, each kind with its own statement.
 * The code and id of the last job read mark where the following page starts.
 */
#include "jobs/jobreading.h"

#include "data/sql.h"
#include "data/sqldialect.h"

#include <QSqlError>
#include <limits>

namespace {

// A page is read in well under a frame on a busy year.
constexpr int kPageJobs = 1024;
// As high as a code or id can be, so the first page starts at the top.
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

// `select` must have no where or order clause of its own, as both are appended here.
JobReading::JobReading(const QSqlDatabase& db, const QString& select)
    : m_whole(db), m_numbered(db), m_unnumbered(db)
{
    if (!sqldialect::isPostgres(db)) {
        m_whole.setForwardOnly(true);
        prepare(m_whole, select + QStringLiteral(" order by code desc nulls last"));
        execute(m_whole);
        return;
    }
    // Jobs that share a code follow each other by id, so that a page ending
    // amid them goes on where it stopped.
    prepare(m_numbered, select + QStringLiteral(" where code <= :code and (code < :same_code or id < :id)"
                                                " order by code desc, id desc limit %1")
                                     .arg(kPageJobs));
    // A null code never satisfies "code <= :code", so these jobs need their own statement, ordered
    // by id alone.
    prepare(m_unnumbered,
            select +
                QStringLiteral(" where code is null and id < :id order by id desc limit %1").arg(kPageJobs));
    m_lastCode = kAbove;
    m_lastId = kAbove;
    readPage();
}

void JobReading::readPage()
{
    QSqlQuery& page = m_numberedDone ? m_unnumbered : m_numbered;
    if (!m_numberedDone) {
        // After a page ending at code 500, id 20, the next holds code 500 with ids below 20, then
        // lower codes.
        page.bindValue(QStringLiteral(":code"), m_lastCode);
        page.bindValue(QStringLiteral(":same_code"), m_lastCode);
    }
    page.bindValue(QStringLiteral(":id"), m_lastId);
    execute(page);
    m_current = &page;
    m_pageRows = 0;
}

bool JobReading::next()
{
    for (;;) {
        if (m_current->next()) {
            ++m_pageRows;
            return true;
        }
        // The query's next() returns false on an error too, which must not pass for the end of the
        // list.
        if (m_current->lastError().isValid())
            throw DbError(m_current->lastError().text());
        if (m_current == &m_whole)
            return false;
        // A full page may have more behind it. With exactly 2048 numbered jobs a third page comes
        // back empty, and 0 rows end that kind.
        if (m_pageRows == kPageJobs) {
            // The query now stands past its end, so it steps back to the last row to read its code
            // and id.
            m_current->last();
            m_lastCode = m_current->value(1);
            m_lastId = m_current->value(0);
        } else if (!m_numberedDone) {
            m_numberedDone = true;
            // Without starting again from the top, jobs without a code whose ids are above the
            // last numbered job's would be skipped.
            m_lastId = kAbove;
        } else {
            return false;
        }
        readPage();
    }
}

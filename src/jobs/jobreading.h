#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The year's jobs in the register's order (highest code first, jobs without a
// code last), handed over a row at a time so that the caller can stop between
// rows and go on later.
//
// SQLite streams one answer for the whole year. PostgreSQL's driver would
// stream it too, but the next statement on the connection cuts such a stream,
// and the register's connection is busy with other statements meanwhile; so on
// a server the jobs come in short pages, each starting after the last job of
// the one before, every page a quick walk along the code index.
class JobReading
{
public:
    // `select` reads the jobs' columns, id first and code second. Throws DbError.
    JobReading(const QSqlDatabase& db, const QString& select);
    JobReading(const JobReading&) = delete;
    JobReading& operator=(const JobReading&) = delete;

    // Moves to the next job; false after the last. Throws DbError.
    bool next();
    const QSqlQuery& row() const { return *m_current; }

private:
    void readPage();

    QSqlQuery m_whole;
    // On a server: the two kinds of page, and where the next one starts.
    QSqlQuery m_numbered;
    QSqlQuery m_unnumbered;
    bool m_numberedDone = false;
    int m_pageRows = 0;
    QVariant m_lastCode;
    QVariant m_lastId;
    QSqlQuery* m_current = &m_whole;
};

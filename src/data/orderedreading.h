#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Rows in descending order of a key column (rows without a key last, rows
// sharing a key by descending id), handed over a row at a time so that the
// caller can stop between rows and go on later.
//
// SQLite streams one answer for all the rows. PostgreSQL's driver would
// stream it too, but the next statement on the connection cuts such a stream,
// and the reader's connection is busy with other statements meanwhile; so on
// a server the rows come in short pages, each starting after the last row of
// the one before, every page a quick walk along the key's index.
class OrderedReading
{
public:
    // `select` reads id first and `key` second, with no where clause of its
    // own. Throws DbError.
    OrderedReading(const QSqlDatabase& db, const QString& select, const QString& key);
    OrderedReading(const OrderedReading&) = delete;
    OrderedReading& operator=(const OrderedReading&) = delete;

    // Moves to the next row; false after the last. Throws DbError.
    bool next();
    const QSqlQuery& row() const { return *m_current; }

private:
    void readPage();

    QSqlQuery m_whole;
    // On a server: the two kinds of page, and where the next one starts.
    QSqlQuery m_keyed;
    QSqlQuery m_unkeyed;
    bool m_keyedDone = false;
    int m_pageRows = 0;
    QVariant m_lastKey;
    QVariant m_lastId;
    QSqlQuery* m_current = &m_whole;
};

#pragma once

#include "data/legacy/jetpages.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace legacy {

struct JetTableRows
{
    QStringList columns;
    QList<QVariantList> rows;
};

// Reads the earlier version's Access 2000 (Jet 4.0) files: every live row of a
// table, following rows an update moved and skipping deleted ones. The file is
// opened read-only and read whole; a database password (kept in the header) does
// not hide the pages, so it needs none. Every refusal is a Persian sentence
// naming the file.
class JetFile
{
public:
    bool open(const QString& path, QString* error);

    QString path() const { return m_path; }
    QStringList tableNames() const { return m_tables.keys(); }
    bool hasTable(const QString& name) const { return m_tables.contains(name); }

    // Returning false from the visitor stops the reading as a failure.
    using RowVisitor = std::function<bool(const QVariantList& row)>;
    // Hands the table's live rows to `visit` in the order they lie in the file.
    bool readRows(const QString& table, QStringList* columns, const RowVisitor& visit, QString* error) const;
    bool readTable(const QString& table, JetTableRows* rows, QString* error) const;
    // The row count and the next AutoNumber the table's definition keeps.
    bool tableCounters(const QString& table, quint32* rowCount, quint32* nextAutoNumber,
                       QString* error) const;

private:
    void readCatalog();
    void visitRows(quint32 tdefPage, QStringList* columns, const RowVisitor& visit) const;
    bool refuse(QString* error, const QString& why) const;

    QString m_path;
    JetPages m_pages;
    QHash<QString, quint32> m_tables; // name -> its definition's page
};

} // namespace legacy

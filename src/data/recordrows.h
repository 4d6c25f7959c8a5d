#pragma once

#include "core/gridmodel.h"

#include <QItemSelectionModel>
#include <QSqlRecord>

class QSqlQuery;

// Rows of a query held in memory, so no statement stays open on the shared
// connection while a list is on screen (a pending read would hold up the next
// transaction), with the list's cursor. The cursor is addressed by record
// number, 1 for the first row and 0 for none, as the list screens save and
// restore it around their dialogs; a grid showing the rows shares the cursor,
// so moving it here moves the grid.
class RecordRows : public GridModel
{
public:
    explicit RecordRows(QVector<GridColumn> columns, QObject* parent = nullptr);

    // Reads every row and finishes the query; the cursor goes to the first row.
    void load(QSqlQuery& query);
    // The whole row, also the fields no column shows; empty when there is no such row.
    QSqlRecord record(int row) const { return m_rows.value(row); }
    // A field of `row`, trimmed; empty when absent.
    QString text(int row, const QString& field) const;

    QItemSelectionModel* cursor() { return &m_cursor; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const;
    // False, with the cursor unmoved, when there is no such row.
    bool moveTo(int recNo);
    void moveLast() { moveTo(rowCount()); }
    // Back to `saved`, else to the row before it, else where it is.
    void restore(int saved);
    // A field of the current row, trimmed; empty when the list is empty.
    QString text(const QString& field) const { return text(recNo() - 1, field); }

protected:
    int heldRows() const override { return int(m_rows.size()); }
    QVariant stored(int row, int column) const override;

private:
    QVector<QSqlRecord> m_rows;
    QItemSelectionModel m_cursor;
};

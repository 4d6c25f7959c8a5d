#pragma once

#include "data/recordrows.h"

#include <QSqlQuery>
#include <QTableView>

// A read-only list of whole rows with titles and an indicator column, cells
// centred, the selection shown even without the focus. Its cursor is
// addressed by record number, 1 for the first row, as the list screens
// save and restore it around their dialogs.
class RecordGrid : public QTableView
{
    Q_OBJECT
public:
    RecordGrid(QVector<GridColumn> columns, QWidget* parent);

    void load(QSqlQuery query);
    bool isEmpty() const { return m_rows->isEmpty(); }
    int rowCount() const { return m_rows->rowCount(); }
    // 0 when the list is empty.
    int recNo() const { return m_rows->recNo(); }
    // False (cursor unchanged) when no row has that number.
    bool setRecNo(int recNo);
    // Back to `saved`, else to the row before it, else where it is.
    void restoreRecNo(int saved);
    void moveLast() { setRecNo(rowCount()); }
    // A column of the current row, trimmed; empty when the list is empty.
    QString current(const QString& field) const { return m_rows->text(field); }
    void setDigits(DigitSystem digits) { m_rows->setDigits(digits); }
    void setWidths(const QVector<int>& widths);

private:
    RecordRows* m_rows;
};

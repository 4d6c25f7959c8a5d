/*
 * Fills a grid model from a finished query and keeps its cursor in step with the marked row.
 * Record numbers are one higher than model rows, and 0 means no current row.
 */
#include "data/recordrows.h"

#include <QSqlQuery>

RecordRows::RecordRows(QVector<GridColumn> columns, QObject* parent)
    : GridModel(std::move(columns), parent), m_cursor(this)
{
    connect(&m_cursor, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { markRow(current.isValid() ? current.row() : -1); });
}

void RecordRows::load(QSqlQuery& query)
{
    beginResetModel();
    m_rows.clear();
    while (query.next())
        m_rows.append(query.record());
    query.finish();
    endResetModel();
    // The cursor can only be set after the reset, when the model has the new rows; an empty list
    // refuses the move.
    moveTo(1);
}

QString RecordRows::text(int row, const QString& field) const
{
    // A row out of range, such as -1 from an empty list, yields an empty record and so an empty
    // string.
    const QVariant value = m_rows.value(row).value(field);
    return value.isNull() ? QString() : value.toString().trimmed();
}

int RecordRows::recNo() const
{
    const QModelIndex current = m_cursor.currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

bool RecordRows::moveTo(int recNo)
{
    if (recNo < 1 || recNo > rowCount())
        return false;
    m_cursor.setCurrentIndex(index(recNo - 1, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void RecordRows::restore(int saved)
{
    // After deleting row 5 of 5, record 5 is gone and the cursor lands on 4.
    if (!moveTo(saved))
        moveTo(saved - 1);
}

QVariant RecordRows::stored(int row, int column) const
{
    return m_rows.value(row).value(columns().at(column).field);
}

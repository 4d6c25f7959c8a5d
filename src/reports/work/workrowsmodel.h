#pragma once

#include "core/digits.h"
#include "reports/work/workrows.h"

#include <QAbstractTableModel>

// The report's rows as the results grid shows them: a column per Column,
// every cell centred, a cell's text made only when the grid paints it.
class WorkRowsModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    const workreport::Rows& rows() const { return m_rows; }
    void setRows(const workreport::Rows& rows);
    // The digits the cells show; the edit role keeps what the rows hold.
    void setDigits(DigitSystem digits) { m_digits = digits; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    workreport::Rows m_rows;
    DigitSystem m_digits = DigitSystem::Latin;
};

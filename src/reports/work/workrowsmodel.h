#pragma once

#include "core/gridmodel.h"
#include "reports/work/workrows.h"

// The report's rows as the results grid shows them: a column per Column,
// a cell's text made only when the grid paints it.
class WorkRowsModel final : public GridModel
{
public:
    explicit WorkRowsModel(QObject* parent);

    const workreport::Rows& rows() const { return m_rows; }
    void setRows(const workreport::Rows& rows);

protected:
    int heldRows() const override { return m_rows.size(); }
    QVariant stored(int row, int column) const override;

private:
    workreport::Rows m_rows;
};

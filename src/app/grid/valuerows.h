#pragma once

#include "core/gridmodel.h"

// Rows a screen puts together from what a service returned: a value per
// column, in column order, some rows possibly shown in bold.
class ValueRows final : public GridModel
{
public:
    using GridModel::GridModel;

    // `bold`: for each row, whether it stands out; missing entries are plain.
    void setRows(QVector<QVariantList> rows, QVector<bool> bold = {});

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    int heldRows() const override { return int(m_rows.size()); }
    QVariant stored(int row, int column) const override { return m_rows.value(row).value(column); }

private:
    QVector<QVariantList> m_rows;
    QVector<bool> m_bold;
};

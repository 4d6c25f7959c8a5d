#include "app/grid/valuerows.h"

#include <QFont>

void ValueRows::setRows(QVector<QVariantList> rows, QVector<bool> bold)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_bold = std::move(bold);
    endResetModel();
}

QVariant ValueRows::data(const QModelIndex& index, int role) const
{
    if (role != Qt::FontRole)
        return GridModel::data(index, role);
    if (!m_bold.value(index.row()))
        return {};
    QFont bold;
    bold.setBold(true);
    return bold;
}

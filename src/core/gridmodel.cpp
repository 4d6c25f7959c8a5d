#include "core/gridmodel.h"

#include "core/bidi.h"

QString gridText(const QVariant& stored)
{
    const QString text = stored.isNull() ? QString() : stored.toString().trimmed();
    if (text.startsWith(QLatin1Char('-')))
        return QChar(0x200E) + text;
    return text;
}

GridModel::GridModel(QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{}

int GridModel::columnOf(const QString& field) const
{
    for (int column = 0; column < m_columns.size(); ++column)
        if (m_columns.at(column).field == field)
            return column;
    return -1;
}

void GridModel::markRow(int row)
{
    const int previous = m_marked;
    m_marked = row;
    if (previous >= 0 && previous < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void GridModel::setDigits(DigitSystem digits)
{
    if (digits == m_digits)
        return;
    m_digits = digits;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : heldRows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const GridColumn& column = m_columns.at(index.column());
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    case Qt::DisplayRole:
        return bidi::latinRuns(shownDigits(column.display(stored(index.row(), index.column())), m_digits));
    case Qt::EditRole:
        return stored(index.row(), index.column());
    case Qt::ToolTipRole:
        return column.storedAsTip ? stored(index.row(), index.column()) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section).caption)
                                                          : QVariant();
    switch (m_rowHeader) {
    case RowHeader::Numbers:
        return section + 1;
    case RowHeader::CurrentMark:
        return section == m_marked ? QStringLiteral("◂") : QString();
    case RowHeader::Blank:
        break;
    }
    return QString();
}

#include "accounts/ui/recordgrid.h"

#include <QHeaderView>
#include <QSqlQuery>

RecordModel::RecordModel(QVector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{}

void RecordModel::load(QSqlQuery& query)
{
    beginResetModel();
    m_rows.clear();
    while (query.next())
        m_rows.append(query.record());
    query.finish();
    endResetModel();
}

QString RecordModel::text(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    const QVariant value = m_rows.at(row).value(field);
    return value.isNull() ? QString() : value.toString().trimmed();
}

void RecordModel::markRow(int row)
{
    const int previous = m_marked;
    m_marked = row;
    if (previous >= 0 && previous < m_rows.size())
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < m_rows.size())
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

int RecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const QString shown = shownDigits(text(index.row(), m_columns.at(index.column()).field), m_digits);
    // A left-to-right mark keeps the minus of a discount or a negative amount
    // before its digits inside a right-to-left grid.
    if (shown.startsWith(QLatin1Char('-')))
        return QChar(0x200E) + shown;
    return shown;
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? m_columns.at(section).title : QString();
    return section == m_marked ? QStringLiteral("◂") : QString();
}

RecordGrid::RecordGrid(QVector<RecordModel::Column> columns, QWidget* parent)
    : QTableView(parent), m_model(new RecordModel(std::move(columns), this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setFixedWidth(16);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette shown = palette();
    shown.setColor(QPalette::Inactive, QPalette::Highlight,
                   shown.color(QPalette::Active, QPalette::Highlight));
    shown.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   shown.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(shown);
}

void RecordGrid::load(QSqlQuery query)
{
    m_model->load(query);
    if (!isEmpty())
        setRecNo(1);
}

int RecordGrid::recNo() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : (isEmpty() ? 0 : 1);
}

bool RecordGrid::setRecNo(int recNo)
{
    if (recNo < 1 || recNo > rowCount())
        return false;
    const QModelIndex index = m_model->index(recNo - 1, 0);
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

void RecordGrid::restoreRecNo(int saved)
{
    if (!setRecNo(saved))
        setRecNo(saved - 1);
}

QString RecordGrid::current(const QString& field) const
{
    return m_model->text(recNo() - 1, field);
}

void RecordGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    m_model->markRow(current.isValid() ? current.row() : -1);
}

void RecordGrid::setWidths(const QVector<int>& widths)
{
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
}

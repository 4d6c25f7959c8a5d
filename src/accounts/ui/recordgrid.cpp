#include "accounts/ui/recordgrid.h"

#include "app/grid/rowpicker.h"

#include <QHeaderView>

RecordGrid::RecordGrid(QVector<GridColumn> columns, QWidget* parent)
    : QTableView(parent), m_rows(new RecordRows(std::move(columns), this))
{
    m_rows->setRowHeader(GridModel::RowHeader::CurrentMark);
    setModel(m_rows);
    setSelectionModel(m_rows->cursor());
    pickRowsOneAtATime(*this);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setFixedWidth(16);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    keepSelectionVisible(*this);
}

void RecordGrid::load(QSqlQuery query)
{
    m_rows->load(query);
    scrollTo(currentIndex());
}

bool RecordGrid::setRecNo(int recNo)
{
    if (!m_rows->moveTo(recNo))
        return false;
    scrollTo(currentIndex());
    return true;
}

void RecordGrid::restoreRecNo(int saved)
{
    m_rows->restore(saved);
    scrollTo(currentIndex());
}

void RecordGrid::setWidths(const QVector<int>& widths)
{
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
}

#include "app/input/narrowcolumns.h"

#include <QHeaderView>
#include <QTableView>

void letColumnsNarrow(QTableView& grid)
{
    grid.horizontalHeader()->setMinimumSectionSize(grid.fontMetrics().height());
}

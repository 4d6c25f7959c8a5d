#include "app/input/narrowcolumns.h"

#include <QHeaderView>
#include <QTableView>
#include <numeric>

void letColumnsNarrow(QTableView& grid)
{
    grid.horizontalHeader()->setMinimumSectionSize(grid.fontMetrics().height());
}

void fitColumns(QTableView& grid, const int* designed, int count)
{
    const int total = std::accumulate(designed, designed + count, 0);
    const int room = grid.viewport()->width();
    int given = 0;
    for (int column = 0; column < count; ++column) {
        // The last column takes what rounding left, so the row ends at the grid's edge.
        const int width = column + 1 < count ? designed[column] * room / total : room - given;
        grid.setColumnWidth(column, width);
        given += width;
    }
}

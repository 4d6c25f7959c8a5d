#include "app/grid/rowpicker.h"

#include <QTableView>

void pickRowsOneAtATime(QTableView& grid)
{
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is read by rows: Tab leaves it for the screen's buttons instead
    // of walking its cells, where a clerk without a mouse would stay caught.
    grid.setTabKeyNavigation(false);
}

void keepSelectionVisible(QTableView& grid)
{
    QPalette palette = grid.palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    grid.setPalette(palette);
}

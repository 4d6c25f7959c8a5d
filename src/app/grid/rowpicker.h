#pragma once

class QTableView;

// A read-only grid whose rows are picked one at a time, whole.
void pickRowsOneAtATime(QTableView& grid);

// The picked row stays as plainly marked when the grid loses the focus.
void keepSelectionVisible(QTableView& grid);

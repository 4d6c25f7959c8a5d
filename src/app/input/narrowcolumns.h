#pragma once

class QTableView;

// Qt lets no column of a grid be narrower than the font's widest glyph, about
// 100 px in the Persian screen font: columns fitted to a grid or to their
// contents came out wider than asked and pushed the rows past the grid's edge.
// After this the floor is a line's height, and the sizes asked for hold.
void letColumnsNarrow(QTableView& grid);

// Widths in the proportions of `designed` (pixels, one per column from the
// first) across the grid's whole width, so that a row ends at the grid's edge
// with no sideways scroll however wide the window. Called again when the
// grid's width changes, e.g. when its vertical scroll bar comes.
void fitColumns(QTableView& grid, const int* designed, int count);

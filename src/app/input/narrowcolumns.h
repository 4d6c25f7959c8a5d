#pragma once

class QTableView;

// Qt lets no column of a grid be narrower than the font's widest glyph, about
// 100 px in the Persian screen font: columns fitted to a grid or to their
// contents came out wider than asked and pushed the rows past the grid's edge.
// After this the floor is a line's height, and the sizes asked for hold.
void letColumnsNarrow(QTableView& grid);

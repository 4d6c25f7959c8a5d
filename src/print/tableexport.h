#pragma once

#include "print/reportlayout.h"

// The table behind a tabular report as text files, headings first, one line per row.
namespace report {

// Cells separated by "؛", a cell holding the separator, a quote or a line break quoted.
QString csvText(const Table& table);
// Cells separated by a tab; tabs and line breaks inside a cell become spaces.
QString plainText(const Table& table);
// Both written as UTF-8 with a byte order mark, so spreadsheet programs and
// editors read the Persian text right.
bool writeCsv(const Document& document, const QString& path);
bool writeText(const Document& document, const QString& path);

} // namespace report

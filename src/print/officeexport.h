#pragma once

#include "print/reportlayout.h"

// The table of a tabular report as the office documents shops pass on:
// a spreadsheet (.xlsx) and a word-processor document (.docx), both right to left.
namespace report {

bool writeXlsx(const Document& document, const QString& path);
bool writeDocx(const Document& document, const QString& path);

} // namespace report

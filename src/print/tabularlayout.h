#pragma once

#include "print/reportlayout.h"

#include <QHash>

namespace report {

// A framed table printed right to left: a title, the page number and an
// optional period line, headings on a grey band, one 9 mm band per row with
// its running number in the first (rightmost) column, and a summary band.
struct TabularLayout
{
    struct Column
    {
        double widthMm;
        QString heading;
        double rowPoints;
    };

    PageSetup page;
    double frameLeftMm = 5.8;
    // Right to left; the first column holds the running row number.
    QVector<Column> columns;
    QString title;
    QString periodLine;
    // Summary texts by column index.
    QHash<int, QString> sums;
};

// The cells of one row, every column but the row number.
using RowCells = std::function<QStringList(int index)>;

// `cells` is asked for a row only when its page is painted or the table exported,
// so that a report of many thousand rows needs no text of its own per cell.
Document tabularDocument(const TabularLayout& layout, int rowCount, RowCells cells);
Document tabularDocument(const TabularLayout& layout, QVector<QStringList> rows);

// "12,500 تومان"; the total of no rows prints as "0 تومان".
QString totalText(qint64 sum);

} // namespace report

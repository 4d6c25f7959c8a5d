/*
 * Lays out a tabular report as bands measured in millimetres. tabularDocument() works out the
 * column edges once and hands them to the header, row and summary bands, so that the rules line up
 * down the page. Header and summary are made at once; rows are made on demand by functions stored
 * in the document. The exported table shares the row function, so it holds the same cells and
 * numbers as the printed rows.
 */
#include "print/tabularlayout.h"

#include "core/bidi.h"
#include "core/money.h"

namespace report {
namespace {

constexpr double kHeaderMm = 29;
constexpr double kRowMm = 9;
constexpr double kSummaryMm = 15;
// The grey heading strip runs from here to the header's end, 20 to 29 mm, so the first row starts
// right under it.
constexpr double kHeadingTopMm = 20;
const QColor kHeadingGrey(207, 207, 207);
// Between a cell's text and the lines on its sides: a long name set smaller
// to fit its column still stays clear of them.
constexpr double kCellMarginMm = 1;

// Left edges of the columns on paper; the first column is the rightmost.
QVector<double> columnLefts(const TabularLayout& layout)
{
    // Walks leftwards from the frame's right edge: a frame at 10 mm with columns of 15 and 60 mm
    // ends at 85, giving left edges 70 and 10.
    double total = 0;
    for (const auto& column : layout.columns)
        total += column.widthMm;
    QVector<double> lefts;
    double right = layout.frameLeftMm + total;
    for (const auto& column : layout.columns) {
        right -= column.widthMm;
        lefts << right;
    }
    return lefts;
}

// The room for the text of column `i` between `top` and `top + height`.
QRectF cellBox(const TabularLayout& layout, const QVector<double>& lefts, int i, double top, double height)
{
    // A column 20 mm wide leaves 18 mm for text, so columns must be wider than both margins
    // together.
    return {lefts.at(i) + kCellMarginMm, top, layout.columns.at(i).widthMm - 2 * kCellMarginMm, height};
}

// Neighbouring columns share an edge, so each draws only its left one and the frame's right edge
// closes the first column.
void columnLines(Band& band, const QVector<double>& lefts, double frameRight, double top, double bottom)
{
    band.line({frameRight, top}, {frameRight, bottom});
    for (double left : lefts)
        band.line({left, top}, {left, bottom});
}

Band headerBand(const TabularLayout& layout, const QVector<double>& lefts, double frameRight, double width)
{
    Band band;
    band.heightMm = kHeaderMm;
    // Centred between the page's margins, not over the frame, which may be narrower or start
    // further in.
    band.text({0, 0, width, 9}, layout.title, 15, Qt::AlignHCenter | Qt::AlignVCenter);
    band.text({layout.frameLeftMm, 0, 60, 9}, kPrintDateLine, 12, Qt::AlignLeft | Qt::AlignVCenter);
    band.text({layout.frameLeftMm, 10, 50, 8}, kPageLine, 12, Qt::AlignLeft | Qt::AlignVCenter);
    // Starts 52 mm into the frame to clear the page line, whose box is 50 mm wide on the same
    // height.
    if (!layout.periodLine.isEmpty())
        band.text({layout.frameLeftMm + 52, 10, frameRight - layout.frameLeftMm - 52, 8}, layout.periodLine,
                  12);
    const double frameLeft = layout.frameLeftMm;
    // Added before the headings and column lines, because its fill would cover them if it were
    // painted later.
    band.rect({frameLeft, kHeadingTopMm, frameRight - frameLeft, kHeaderMm - kHeadingTopMm}, kHeadingGrey,
              true);
    for (int i = 0; i < layout.columns.size(); ++i)
        band.text(cellBox(layout, lefts, i, kHeadingTopMm, kHeaderMm - kHeadingTopMm),
                  layout.columns.at(i).heading, 12, Qt::AlignCenter);
    columnLines(band, lefts, frameRight, kHeadingTopMm, kHeaderMm);
    return band;
}

// `cells` start with the running row number.
Band rowBand(const TabularLayout& layout, const QVector<double>& lefts, double frameRight,
             const QStringList& cells)
{
    Band band;
    band.heightMm = kRowMm;
    for (int i = 0; i < layout.columns.size(); ++i) {
        // value() gives an empty text when a row has fewer cells than there are columns; surplus
        // cells are not drawn.
        band.text(cellBox(layout, lefts, i, 0, kRowMm), bidi::latinRuns(cells.value(i)),
                  layout.columns.at(i).rowPoints, Qt::AlignCenter);
    }
    columnLines(band, lefts, frameRight, 0, kRowMm);
    // Only the lower edge is drawn: the upper one is the line of the row above or the bottom of
    // the header's frame.
    band.line({layout.frameLeftMm, kRowMm}, {frameRight, kRowMm});
    return band;
}

Band summaryBand(const TabularLayout& layout, const QVector<double>& lefts, double frameRight)
{
    Band band;
    band.heightMm = kSummaryMm;
    const double frameLeft = layout.frameLeftMm;
    // The box takes 2 to 12 mm of the 15 mm band, which leaves a gap below the last row.
    band.rect({frameLeft, 2, frameRight - frameLeft, 10}, Qt::white, true);
    // The label's box ends 2 mm inside the frame's right edge: it starts 40 mm before it and is 38
    // mm wide.
    band.text({frameRight - 40, 2, 38, 10}, QStringLiteral("جمع کل:"), 14);
    // Each key is a column's index from 0, the row number's column included, and must lie within
    // the columns.
    for (auto it = layout.sums.cbegin(); it != layout.sums.cend(); ++it)
        band.text(cellBox(layout, lefts, it.key(), 2, 10), it.value(), 12, Qt::AlignCenter);
    return band;
}

} // namespace

Document tabularDocument(const TabularLayout& layout, int rowCount, RowCells cells)
{
    Document document;
    document.page = layout.page;
    const QVector<double> lefts = columnLefts(layout);
    // The first column is the rightmost, so its right edge is the frame's; without columns the
    // frame shrinks to no width.
    const double frameRight =
        lefts.isEmpty() ? layout.frameLeftMm : lefts.first() + layout.columns.first().widthMm;
    const double width =
        layout.page.sizeMm().width() - layout.page.marginsMm.left() - layout.page.marginsMm.right();
    document.header = headerBand(layout, lefts, frameRight, width);
    document.table.rowCount = rowCount;
    // Index 0 is numbered "1". The layout's first column is therefore the number's, and `cells`
    // supplies the texts from the second column on.
    document.table.row = [cells](int index) {
        return QStringList{QString::number(index + 1)} + cells(index);
    };
    document.rowCount = rowCount;
    document.rowHeightMm = kRowMm;
    // Captures copies, because it runs when pages are painted, after this function has returned
    // and its locals are gone.
    document.row = [layout, lefts, frameRight, numbered = document.table.row](int index) {
        return rowBand(layout, lefts, frameRight, numbered(index));
    };
    document.summary = summaryBand(layout, lefts, frameRight);
    for (const auto& column : layout.columns)
        document.table.headings << column.heading;
    document.table.titleLines << layout.title;
    if (!layout.periodLine.isEmpty())
        document.table.titleLines << layout.periodLine.trimmed();
    return document;
}

Document tabularDocument(const TabularLayout& layout, QVector<QStringList> rows)
{
    // Counted before the rows are moved into the function below; within the call itself the order
    // of the two would not be fixed.
    const int count = int(rows.size());
    return tabularDocument(layout, count, [rows = std::move(rows)](int index) { return rows.at(index); });
}

QString totalText(qint64 sum)
{
    return money::textOrZero(sum) + QStringLiteral(" تومان");
}

} // namespace report

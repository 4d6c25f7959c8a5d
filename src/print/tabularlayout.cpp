#include "print/tabularlayout.h"

#include "core/money.h"

namespace report {
namespace {

constexpr double kHeaderMm = 29;
constexpr double kRowMm = 9;
constexpr double kSummaryMm = 15;
constexpr double kHeadingTopMm = 20;
const QColor kHeadingGrey(207, 207, 207);

// Left edges of the columns on paper; the first column is the rightmost.
QVector<double> columnLefts(const TabularLayout& layout)
{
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
    band.text({0, 0, width, 9}, layout.title, 15, Qt::AlignHCenter | Qt::AlignVCenter);
    band.text({layout.frameLeftMm, 10, 40, 8}, QStringLiteral("صفحه: ") + kPageNumber, 12,
              Qt::AlignLeft | Qt::AlignVCenter);
    if (!layout.periodLine.isEmpty())
        band.text({layout.frameLeftMm + 42, 10, frameRight - layout.frameLeftMm - 42, 8}, layout.periodLine,
                  12);
    const double frameLeft = layout.frameLeftMm;
    band.rect({frameLeft, kHeadingTopMm, frameRight - frameLeft, kHeaderMm - kHeadingTopMm}, kHeadingGrey,
              true);
    for (int i = 0; i < layout.columns.size(); ++i)
        band.text({lefts.at(i), kHeadingTopMm, layout.columns.at(i).widthMm, kHeaderMm - kHeadingTopMm},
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
        band.text({lefts.at(i), 0, layout.columns.at(i).widthMm, kRowMm}, cells.value(i),
                  layout.columns.at(i).rowPoints, Qt::AlignCenter);
    }
    columnLines(band, lefts, frameRight, 0, kRowMm);
    band.line({layout.frameLeftMm, kRowMm}, {frameRight, kRowMm});
    return band;
}

Band summaryBand(const TabularLayout& layout, const QVector<double>& lefts, double frameRight)
{
    Band band;
    band.heightMm = kSummaryMm;
    const double frameLeft = layout.frameLeftMm;
    band.rect({frameLeft, 2, frameRight - frameLeft, 10}, Qt::white, true);
    band.text({frameRight - 40, 2, 38, 10}, QStringLiteral("جمع کل:"), 14);
    for (auto it = layout.sums.cbegin(); it != layout.sums.cend(); ++it)
        band.text({lefts.at(it.key()), 2, layout.columns.at(it.key()).widthMm, 10}, it.value(), 12,
                  Qt::AlignCenter);
    return band;
}

} // namespace

Document tabularDocument(const TabularLayout& layout, QVector<QStringList> rows)
{
    Document document;
    document.page = layout.page;
    const QVector<double> lefts = columnLefts(layout);
    const double frameRight =
        lefts.isEmpty() ? layout.frameLeftMm : lefts.first() + layout.columns.first().widthMm;
    const double width =
        layout.page.sizeMm().width() - layout.page.marginsMm.left() - layout.page.marginsMm.right();
    document.header = headerBand(layout, lefts, frameRight, width);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].prepend(QString::number(i + 1));
    document.table.rows = rows;
    document.rowCount = int(rows.size());
    document.rowHeightMm = kRowMm;
    // Shares the table's rows rather than copying them.
    document.row = [layout, lefts, frameRight, rows](int index) {
        return rowBand(layout, lefts, frameRight, rows.at(index));
    };
    document.summary = summaryBand(layout, lefts, frameRight);
    for (const auto& column : layout.columns)
        document.table.headings << column.heading;
    document.table.titleLines << layout.title;
    if (!layout.periodLine.isEmpty())
        document.table.titleLines << layout.periodLine.trimmed();
    return document;
}

QString totalText(qint64 sum)
{
    return money::textOrZero(sum) + QStringLiteral(" تومان");
}

} // namespace report

/*
 * Describes a report in millimetres and splits it into pages without painting. Bands collect
 * elements through chained calls, and a document supplies a header, rows of equal height and a
 * summary. paginate() decides which rows go on which page, and placements() then gives the header,
 * rows and summary of one such page their distance from the top of the paper.
 */
#include "reports/engine/reportlayout.h"

namespace report {

QSizeF PageSetup::sizeMm() const
{
    const QSizeF portrait = size.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

Band& Band::text(const QRectF& mm, const QString& content, double points, Qt::Alignment align, bool wrap)
{
    Element element;
    element.kind = Element::Kind::Text;
    element.mm = mm;
    element.text = content;
    element.points = points;
    element.align = align;
    element.wrap = wrap;
    elements << element;
    return *this;
}

Band& Band::line(QPointF fromMm, QPointF toMm)
{
    Element element;
    element.kind = Element::Kind::Line;
    // The rectangle only carries the two ends, so its width or height may be negative for a line
    // drawn left or up.
    element.mm = QRectF(fromMm, toMm);
    elements << element;
    return *this;
}

Band& Band::rect(const QRectF& mm, const QColor& fill, bool frame)
{
    Element element;
    element.kind = Element::Kind::Rect;
    element.mm = mm;
    element.fill = fill;
    element.frame = frame;
    elements << element;
    return *this;
}

Band& Band::picture(const QRectF& mm, std::function<void(QPainter&, const QRectF&)> paint)
{
    Element element;
    element.kind = Element::Kind::Picture;
    element.mm = mm;
    element.paint = std::move(paint);
    elements << element;
    return *this;
}

void Document::setOnlyRow(const Band& band)
{
    rowCount = 1;
    rowHeightMm = band.heightMm;
    // The lambda keeps its own copy, so the caller's band may go away.
    row = [band](int) { return band; };
}

namespace {

// Absorbs rounding: 99.9999999 mm of room still takes ten rows of 10 mm, not nine.
constexpr double kSlackMm = 1e-6;

double rowsTopMm(const Document& document)
{
    return document.page.marginsMm.top() + document.header.heightMm;
}

double bottomMm(const Document& document)
{
    return document.page.sizeMm().height() - document.page.marginsMm.bottom();
}

} // namespace

QVector<Page> paginate(const Document& document)
{
    const double room = bottomMm(document) - rowsTopMm(document);
    // A band taller than a whole page still goes on a page of its own rather than looping.
    const int perPage = document.rowHeightMm > 0 ? qMax(1, int((room + kSlackMm) / document.rowHeightMm))
                                                 : qMax(1, document.rowCount);
    QVector<Page> pages;
    pages.reserve(document.rowCount / perPage + 2);
    // 25 rows at 10 a page give 0-10, 10-20 and 20-25, the end row not included.
    for (int first = 0; first < document.rowCount; first += perPage)
        pages.append({first, qMin(document.rowCount, first + perPage), false});
    if (pages.isEmpty())
        pages.append(Page());
    if (document.summary.heightMm > 0) {
        const Page& last = pages.last();
        const double used = (last.endRow - last.firstRow) * document.rowHeightMm;
        // A page without rows takes the summary even if it is too tall, since a new page would
        // have no more room.
        if (last.endRow == last.firstRow || used + document.summary.heightMm <= room + kSlackMm)
            pages.last().summary = true;
        else
            pages.append({document.rowCount, document.rowCount, true});
    }
    return pages;
}

QVector<Placement> placements(const Document& document, const Page& page)
{
    QVector<Placement> placed;
    placed.reserve(page.endRow - page.firstRow + 2);
    placed.append({document.header, document.page.marginsMm.top()});
    // y ends just under the last row, so the summary follows the rows directly rather than sitting
    // at the foot of the page.
    double y = rowsTopMm(document);
    for (int row = page.firstRow; row < page.endRow; ++row) {
        placed.append({document.row(row), y});
        y += document.rowHeightMm;
    }
    if (page.summary)
        placed.append({document.summary, y});
    return placed;
}

} // namespace report

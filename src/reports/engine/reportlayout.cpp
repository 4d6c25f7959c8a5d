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

QVector<Page> paginate(const Document& document)
{
    const double top = document.page.marginsMm.top();
    const double bottom = document.page.sizeMm().height() - document.page.marginsMm.bottom();
    QVector<Page> pages;
    double y = 0;
    const auto startPage = [&] {
        pages.append(Page{{&document.header, top}});
        y = top + document.header.heightMm;
    };
    const auto place = [&](const Band& band) {
        // A band taller than a whole page still goes on a page of its own rather than looping.
        if (y + band.heightMm > bottom + 1e-6 && y > top + document.header.heightMm + 1e-6)
            startPage();
        pages.last().append({&band, y});
        y += band.heightMm;
    };
    startPage();
    for (const Band& band : document.rows)
        place(band);
    if (document.summary.heightMm > 0)
        place(document.summary);
    return pages;
}

} // namespace report

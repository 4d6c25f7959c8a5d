/*
 * Turns an element's text into lines placed within a box. shownText() fills in page marks and
 * digits, shapeOf() lays a text out for the box described by a TextKey, and textTop() gives the
 * height at which the lines start. A shape holds no position on the page, so equal keys can share
 * one.
 */
#include "print/textshape.h"

#include "print/reportfont.h"

#include <QTextOption>

namespace report {
namespace {

// Lines of `layout` as wide as `width`, one under the other; the widest line's natural width.
double layOutLines(QTextLayout& layout, double width, double* height)
{
    double widest = 0;
    *height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, *height));
        *height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

} // namespace

QRectF toDevice(const QRectF& mm, double leftMm, double topMm, double dotsPerMm)
{
    return QRectF((mm.x() + leftMm) * dotsPerMm, (mm.y() + topMm) * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

double lineWidth(double dotsPerMm)
{
    return qMax(1.0, 0.2 * dotsPerMm);
}

PageMarks pageMarks(const Document& document, int pageNumber, int pageCount)
{
    return {QString::number(pageNumber), QString::number(pageCount), document.printedOn, document.digits};
}

// Takes in the same fields as TextKey's equality. A field hashed but not compared would give equal
// keys different hashes.
size_t TextKeyHash::operator()(const TextKey& key) const
{
    return qHashMulti(0, key.text, key.pixels, key.width, key.height, key.align, key.bold, key.wrap);
}

std::unique_ptr<Shape> shapeOf(const TextKey& key)
{
    auto shape = std::make_unique<Shape>();
    // Without AlignAbsolute, right-to-left text would have its left and right alignment swapped.
    QTextOption option(Qt::Alignment(key.align) | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(key.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout& layout = shape->layout;
    layout.setText(key.text);
    layout.setFont(font(key.pixels, key.bold));
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double widest = layOutLines(layout, key.width, &shape->height);
    // A one-line text wider than its box is set smaller rather than cut off.
    if (!key.wrap && widest > key.width) {
        layout.setFont(font(key.pixels * key.width / widest * 0.98, key.bold));
        widest = layOutLines(layout, key.width, &shape->height);
    }
    shape->overflows = widest > key.width || shape->height > key.height;
    return shape;
}

// A text taller than its box gets a top above the box when it is centred or set at the bottom.
double textTop(const QRectF& box, int align, double textHeight)
{
    if (align & Qt::AlignVCenter)
        return box.top() + (box.height() - textHeight) / 2;
    if (align & Qt::AlignBottom)
        return box.top() + box.height() - textHeight;
    return box.top();
}

QString shownText(const Element& element, const PageMarks& marks)
{
    QString content = element.text;
    // Most texts of a long report are a row's values, with neither marks nor line breaks.
    if (content.contains(QLatin1Char('['))) {
        content.replace(kPageNumber, marks.number);
        content.replace(kPageCount, marks.count);
        content.replace(kPrintDate, marks.date);
    }
    if (content.contains(QLatin1Char('\n'))) {
        // The pair goes first, or its carriage return would stay behind in the text.
        content.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
        content.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    }
    // Runs after the marks are filled in, so that page numbers and dates go through the same digit
    // conversion.
    return content.isEmpty() ? content : shownDigits(content, marks.digits);
}

} // namespace report

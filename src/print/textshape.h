#pragma once

#include "print/reportlayout.h"

#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>

// How a report is set on its device, shared by every device the report is
// drawn on, so that the preview, the printer and the PDF agree.
namespace report {

inline constexpr double kMmPerPoint = 25.4 / 72.0;

QRectF toDevice(const QRectF& mm, double leftMm, double topMm, double dotsPerMm);
// The width of a report's lines and frames: a fifth of a millimetre, a dot at the least.
double lineWidth(double dotsPerMm);

struct TextKey
{
    QString text;
    double pixels;
    // The box.
    double width;
    double height;
    int align;
    bool bold;
    bool wrap;
    bool operator==(const TextKey& other) const
    {
        return text == other.text && pixels == other.pixels && width == other.width &&
               height == other.height && align == other.align && bold == other.bold && wrap == other.wrap;
    }
};

struct TextKeyHash
{
    size_t operator()(const TextKey& key) const;
};

// A text laid out for its box, its lines placed from the box's top-left corner.
struct Shape
{
    QTextLayout layout;
    double height = 0;
    // Whether some of it would stand outside the box, which then cuts it off.
    bool overflows = false;
};

// Laid out as a whole right-to-left line, so that every device shows the
// same shapes, order and spaces.
std::unique_ptr<Shape> shapeOf(const TextKey& key);

// The text's top in its box: a text shorter than the box sits where its alignment puts it.
double textTop(const QRectF& box, int align, double textHeight);

// What the marks of a text stand for on one page, and the digits its texts are drawn in.
struct PageMarks
{
    QString number;
    QString count;
    QString date;
    DigitSystem digits;
};

PageMarks pageMarks(const Document& document, int pageNumber, int pageCount);

// The text an element shows on a page: marks replaced, line breaks as line separators,
// digits in the document's digits.
QString shownText(const Element& element, const PageMarks& marks);

} // namespace report

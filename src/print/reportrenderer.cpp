/*
 * Paints a laid-out document through QPainter onto a printer, a PDF or pictures. paginate() splits
 * it into pages and paintPage() draws one of them, so the outputs differ only in their device and
 * its dots per millimetre. Printing and the painted PDF share paintAll(), which needs the device's
 * page layout and resolution set beforehand. writePdf() tries writeGlyphPdf() first and paints
 * only when that asks for it.
 */
#include "print/reportrenderer.h"

#include "print/glyphpdf.h"
#include "print/textshape.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <unordered_map>

namespace report {
namespace {

// The texts of one page, each distinct text laid out once: a page repeats its
// dates and amounts row after row.
class PageTexts
{
public:
    // The reference stays good for as long as this object lives, which is one page.
    const Shape& shape(const TextKey& key)
    {
        // A new key gets an empty pointer here, and the reference lets the lines below fill it
        // without a second lookup.
        std::unique_ptr<Shape>& shape = m_shapes[key];
        if (!shape)
            shape = shapeOf(key);
        return *shape;
    }

private:
    std::unordered_map<TextKey, std::unique_ptr<Shape>, TextKeyHash> m_shapes;
};

// Text stays text in a PDF, so that it can be searched and copied.
void paintText(QPainter& painter, PageTexts& texts, const Element& element, const QRectF& box,
               double dotsPerMm, const PageMarks& marks)
{
    // The page marks are applied before the key is built, so the shape found belongs to the text
    // as it is shown.
    const QString content = shownText(element, marks);
    if (content.isEmpty())
        return;
    // The font size in device dots: 12 points are 4.23 mm, which at 600 dots per inch come to 100
    // dots.
    const double pixels = element.points * kMmPerPoint * dotsPerMm;
    const Shape& shape = texts.shape(
        {content, pixels, box.width(), box.height(), int(element.align), element.bold, element.wrap});
    const double top = textTop(box, int(element.align), shape.height);
    if (!shape.overflows) {
        shape.layout.draw(&painter, QPointF(box.left(), top));
        return;
    }
    // Only text too big for its box pays for a clip; restoring the painter keeps the clip from
    // cutting the elements after it.
    painter.save();
    painter.setClipRect(box);
    shape.layout.draw(&painter, QPointF(box.left(), top));
    painter.restore();
}

void paintElement(QPainter& painter, PageTexts& texts, const Element& element, double leftMm, double topMm,
                  double dotsPerMm, const PageMarks& marks)
{
    // Element positions count from their band's corner; the left margin and the band's top move
    // them onto the page.
    const QRectF box = toDevice(element.mm, leftMm, topMm, dotsPerMm);
    switch (element.kind) {
    case Element::Kind::Text:
        paintText(painter, texts, element, box, dotsPerMm, marks);
        break;
    case Element::Kind::Line:
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    case Element::Kind::Rect:
        painter.save();
        painter.setBrush(element.fill);
        // Without this the page's black pen would outline a box that only asks for a fill.
        if (!element.frame)
            painter.setPen(Qt::NoPen);
        painter.drawRect(box);
        painter.restore();
        break;
    case Element::Kind::Picture:
        // `paint` may change the pen, font or transform; the saved state shields the elements that
        // follow. A Picture must have its `paint` set, as calling an empty function throws.
        painter.save();
        element.paint(painter, box);
        painter.restore();
        break;
    }
}

// False when the device cannot be painted on, e.g. a file that cannot be
// created, or when `progress` stopped it. Pages are made and painted one at a time.
bool paintAll(QPagedPaintDevice& device, const Document& document, const PageProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The device's width spans the whole sheet, because callers set a layout without margins. A4
    // landscape at 600 dots per inch is about 7016 dots over 297 mm, or 23.6 per mm.
    const double dotsPerMm = device.width() / document.page.sizeMm().width();
    const QVector<Page> pages = paginate(document);
    for (int i = 0; i < pages.size(); ++i) {
        // Asked before page i is made, when exactly i pages are done, so stopping at 0 leaves
        // nothing painted.
        if (progress && !progress(i, int(pages.size()))) {
            painter.end();
            return false;
        }
        // The device already stands on its first page after begin(); a new page there would leave
        // a blank sheet in front.
        if (i > 0)
            device.newPage();
        paintPage(painter, document, pages.at(i), i + 1, int(pages.size()), dotsPerMm);
    }
    return painter.end();
}

QPageLayout pageLayout(const PageSetup& setup)
{
    // No margins, so that the device's dots cover the full paper; paintPage() adds the document's
    // left margin itself.
    return QPageLayout(setup.size, setup.orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& painter, const Document& document, const Page& page, int pageNumber, int pageCount,
               double dotsPerMm)
{
    const PageMarks marks = pageMarks(document, pageNumber, pageCount);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen that lines, frames and column rules are drawn with; elements that change it put it
    // back.
    painter.setPen(QPen(Qt::black, lineWidth(dotsPerMm)));
    const double left = document.page.marginsMm.left();
    // Made anew for each page, so the shapes kept in memory do not grow with the length of the
    // report.
    PageTexts texts;
    for (const Placement& placement : placements(document, page)) {
        for (const Element& element : placement.band.elements)
            paintElement(painter, texts, element, left, placement.topMm, dotsPerMm, marks);
    }
}

bool print(const Document& document, QPrinter* printer, const PageProgress& progress)
{
    // Full page puts the painter's origin at the paper's corner instead of the printable area's,
    // which is where the document's millimetres start.
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(document.page));
    return paintAll(*printer, document, progress);
}

bool writePdf(const Document& document, const QString& path, const PageProgress& progress)
{
    // Any outcome but NeedsPainter is final: a stop or failure there returns false without a
    // second try through QPdfWriter.
    const GlyphPdf outcome = writeGlyphPdf(document, path, progress);
    if (outcome != GlyphPdf::NeedsPainter)
        return outcome == GlyphPdf::Written;
    // The inner block destroys the writer, and so closes its file, before a failed export is
    // removed; some systems refuse to delete an open file.
    bool written = false;
    {
        QPdfWriter writer(path);
        // Must come before paintAll(), which works out its dots per millimetre from the writer's
        // width.
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Nurvex"));
        written = writer.setPageLayout(pageLayout(document.page)) && paintAll(writer, document, progress) &&
                  QFile::exists(path);
    }
    // A stopped or failed export leaves no half-written file behind.
    if (!written)
        QFile::remove(path);
    return written;
}

QImage pageImage(const Document& document, const Page& page, int pageNumber, int pageCount,
                 double dotsPerInch)
{
    const double dotsPerMm = dotsPerInch / 25.4;
    const QSizeF sizeMm = document.page.sizeMm();
    // A4 landscape at 96 dots per inch has 3.78 dots per mm and becomes 1123 by 794 pixels.
    QImage image(QSize(qRound(sizeMm.width() * dotsPerMm), qRound(sizeMm.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    // Stored in the image so that a saved picture knows its size on paper; 96 dots per inch are
    // 3780 per metre.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, document, page, pageNumber, pageCount, dotsPerMm);
    painter.end();
    return image;
}

QList<QImage> pageImages(const Document& document, double dotsPerInch)
{
    // Holds all the pages in memory at once, unlike writeImagePages(), which keeps one.
    QList<QImage> images;
    const QVector<Page> pages = paginate(document);
    for (int i = 0; i < pages.size(); ++i)
        images << pageImage(document, pages.at(i), i + 1, int(pages.size()), dotsPerInch);
    return images;
}

bool writeImagePages(const Document& document, const QString& path, const QByteArray& format,
                     double dotsPerInch, const PageProgress& progress)
{
    const QVector<Page> pages = paginate(document);
    const QFileInfo chosen(path);
    // Only the last suffix is split off: three pages of "report.v2.png" become "report.v2-1.png"
    // to "report.v2-3.png".
    const QString stem = chosen.path() + QLatin1Char('/') + chosen.completeBaseName();
    const QString suffix = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
    for (int i = 0; i < pages.size(); ++i) {
        // Stopping here, or a failed write below, leaves the pictures of earlier pages on disk.
        if (progress && !progress(i, int(pages.size())))
            return false;
        // One picture per page: the first keeps the chosen name when there is only one.
        const QString pagePath = pages.size() == 1 ? path : stem + QStringLiteral("-%1").arg(i + 1) + suffix;
        QImageWriter writer(pagePath, format);
        // Sharp text in a photo format; the lossless ones keep their own compression, TIFF packed.
        if (format == "JPEG")
            writer.setQuality(90);
        if (format == "TIFF")
            writer.setCompression(1);
        if (!writer.write(pageImage(document, pages.at(i), i + 1, int(pages.size()), dotsPerInch)))
            return false;
    }
    return true;
}

} // namespace report

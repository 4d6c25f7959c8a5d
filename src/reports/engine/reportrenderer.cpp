/*
 * Paints documents onto printers, PDF files and images, and writes their tables as CSV. paginate()
 * splits the document, and paintPage() draws each page whatever the target, scaled by the dots per
 * millimetre it is given. print() and writePdf() set the page layout first and share paintAll(),
 * while pageImages() makes one picture per page for writePngPages() to save. CSV skips all of this
 * and takes just the headings and rows.
 */
#include "reports/engine/reportrenderer.h"

#include "reports/engine/reportfont.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextOption>

namespace report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// Element positions count from the left margin and the top of their band: x 10 with a margin of 5
// at 20 dots per mm lands on dot 300.
QRectF toDevice(const QRectF& mm, double leftMm, double topMm, double dotsPerMm)
{
    return QRectF((mm.x() + leftMm) * dotsPerMm, (mm.y() + topMm) * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

void paintText(QPainter& painter, const Element& element, const QRectF& box, double dotsPerMm, int pageNumber)
{
    QString content = element.text;
    // Filled in before measuring, so the width test below sees the real number.
    content.replace(kPageNumber, QString::number(pageNumber));
    const double pixels = element.points * kMmPerPoint * dotsPerMm;
    QFont face = font(pixels, element.bold);
    // A one-line text wider than its box is set smaller rather than cut off.
    const double advance = QFontMetricsF(face).horizontalAdvance(content);
    // Text 250 wide in a box of 200 goes from 100 pixels to 100 * 200 / 250 * 0.98 = 78.4; the 2%
    // allows for widths that do not shrink exactly with the size.
    if (!element.wrap && advance > box.width() && advance > 0)
        face = font(pixels * box.width() / advance * 0.98, element.bold);
    painter.setFont(face);
    // Without AlignAbsolute Qt would swap left and right in right-to-left text.
    QTextOption option(element.align | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(element.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box, content, option);
    painter.restore();
}

void paintElement(QPainter& painter, const Element& element, double leftMm, double topMm, double dotsPerMm,
                  int pageNumber)
{
    const QRectF box = toDevice(element.mm, leftMm, topMm, dotsPerMm);
    switch (element.kind) {
    case Element::Kind::Text:
        paintText(painter, element, box, dotsPerMm, pageNumber);
        break;
    case Element::Kind::Line:
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    case Element::Kind::Rect:
        painter.save();
        painter.setBrush(element.fill);
        if (!element.frame)
            painter.setPen(Qt::NoPen);
        painter.drawRect(box);
        painter.restore();
        break;
    case Element::Kind::Picture:
        // The picture's own function may change pen, brush or transform, which must not reach the
        // next element.
        painter.save();
        element.paint(painter, box);
        painter.restore();
        break;
    }
}

void paintAll(QPagedPaintDevice& device, const Document& document)
{
    QPainter painter(&device);
    // Holds only because the page layout has no margins, so the device width is the full width of
    // the paper.
    const double dotsPerMm = device.width() / document.page.sizeMm().width();
    const QVector<Page> pages = paginate(document);
    for (int i = 0; i < pages.size(); ++i) {
        // The device starts on its first page; a newPage() there would leave a blank sheet.
        if (i > 0)
            device.newPage();
        paintPage(painter, document, pages.at(i), i + 1, dotsPerMm);
    }
}

QPageLayout pageLayout(const PageSetup& setup)
{
    // Zero margins here, as paintPage() adds the document's own; setting both would shift
    // everything twice.
    return QPageLayout(QPageSize(setup.size), setup.orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& painter, const Document& document, const Page& page, int pageNumber,
               double dotsPerMm)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines are 0.2 mm thick but at least one dot: at 96 dots per inch 0.2 mm is only 0.76.
    painter.setPen(QPen(Qt::black, qMax(1.0, 0.2 * dotsPerMm)));
    const double left = document.page.marginsMm.left();
    for (const Placement& placement : page) {
        for (const Element& element : placement.band->elements)
            paintElement(painter, element, left, placement.topMm, dotsPerMm, pageNumber);
    }
}

void print(const Document& document, QPrinter* printer)
{
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(document.page));
    paintAll(*printer, document);
}

bool writePdf(const Document& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Nurvex"));
    if (!writer.setPageLayout(pageLayout(document.page)))
        return false;
    paintAll(writer, document);
    return QFile::exists(path);
}

QList<QImage> pageImages(const Document& document, double dotsPerInch)
{
    const double dotsPerMm = dotsPerInch / 25.4;
    const QSizeF sizeMm = document.page.sizeMm();
    const QSize pixels(qRound(sizeMm.width() * dotsPerMm), qRound(sizeMm.height() * dotsPerMm));
    QList<QImage> images;
    const QVector<Page> pages = paginate(document);
    for (int i = 0; i < pages.size(); ++i) {
        QImage image(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
        image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
        image.fill(Qt::white);
        QPainter painter(&image);
        paintPage(painter, document, pages.at(i), i + 1, dotsPerMm);
        painter.end();
        images << image;
    }
    return images;
}

bool writePngPages(const Document& document, const QString& basePath, double dotsPerInch)
{
    const QList<QImage> images = pageImages(document, dotsPerInch);
    QString stem = basePath;
    if (stem.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        stem.chop(4);
    // One page keeps the plain name; three pages of report.PNG become report-1.png to
    // report-3.png. The first failed save stops the loop and leaves the earlier files.
    for (int i = 0; i < images.size(); ++i) {
        const QString path =
            images.size() == 1 ? stem + QStringLiteral(".png") : stem + QStringLiteral("-%1.png").arg(i + 1);
        if (!images.at(i).save(path, "PNG"))
            return false;
    }
    return true;
}

QString csvText(const Table& table)
{
    const QString separator = QStringLiteral("؛");
    const auto quoted = [&](const QStringList& cells) {
        QStringList out;
        for (QString cell : cells) {
            // A cell holding the separator, a quote or a line break is quoted so the columns stay aligned.
            if (cell.contains(separator) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                       QLatin1Char('"');
            out << cell;
        }
        return out.join(separator);
    };
    QString text = quoted(table.headings) + QStringLiteral("\r\n");
    for (const QStringList& row : table.rows)
        text += quoted(row) + QStringLiteral("\r\n");
    return text;
}

bool writeCsv(const Document& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The byte order mark lets spreadsheet programs read the Persian text as UTF-8.
    file.write("\xEF\xBB\xBF");
    file.write(csvText(document.table).toUtf8());
    // QSaveFile writes to a temporary file and puts it in place here, so a failure leaves an
    // existing file as it was. commit() also returns false when an earlier write failed.
    return file.commit();
}

} // namespace report

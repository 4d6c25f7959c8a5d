#include "print/reportrenderer.h"

#include "print/reportfont.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

namespace report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QRectF toDevice(const QRectF& mm, double leftMm, double topMm, double dotsPerMm)
{
    return QRectF((mm.x() + leftMm) * dotsPerMm, (mm.y() + topMm) * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

// Laid out once here, as a whole right-to-left line, so that every device
// shows the same shapes, order and spaces. Text stays text in a PDF, so that
// it can be searched and copied.
void paintText(QPainter& painter, const Element& element, const QRectF& box, double dotsPerMm, int pageNumber)
{
    QString content = element.text;
    content.replace(kPageNumber, QString::number(pageNumber));
    content.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    content.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    const double pixels = element.points * kMmPerPoint * dotsPerMm;
    QFont face = font(pixels, element.bold);
    // A one-line text wider than its box is set smaller rather than cut off.
    const double advance = QFontMetricsF(face).horizontalAdvance(content);
    if (!element.wrap && advance > box.width() && advance > 0)
        face = font(pixels * box.width() / advance * 0.98, element.bold);
    QTextOption option(element.align | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(element.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout layout(content, face);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double top = box.top();
    if (element.align & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (element.align & Qt::AlignBottom)
        top += box.height() - height;
    painter.save();
    painter.setClipRect(box);
    layout.draw(&painter, QPointF(box.left(), top));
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
    const double dotsPerMm = device.width() / document.page.sizeMm().width();
    const QVector<Page> pages = paginate(document);
    for (int i = 0; i < pages.size(); ++i) {
        if (progress && !progress(i, int(pages.size()))) {
            painter.end();
            return false;
        }
        if (i > 0)
            device.newPage();
        paintPage(painter, document, pages.at(i), i + 1, dotsPerMm);
    }
    return painter.end();
}

QPageLayout pageLayout(const PageSetup& setup)
{
    return QPageLayout(setup.size, setup.orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& painter, const Document& document, const Page& page, int pageNumber,
               double dotsPerMm)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, qMax(1.0, 0.2 * dotsPerMm)));
    const double left = document.page.marginsMm.left();
    for (const Placement& placement : placements(document, page)) {
        for (const Element& element : placement.band.elements)
            paintElement(painter, element, left, placement.topMm, dotsPerMm, pageNumber);
    }
}

bool print(const Document& document, QPrinter* printer, const PageProgress& progress)
{
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(document.page));
    return paintAll(*printer, document, progress);
}

bool writePdf(const Document& document, const QString& path, const PageProgress& progress)
{
    bool written = false;
    {
        QPdfWriter writer(path);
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

QImage pageImage(const Document& document, const Page& page, int pageNumber, double dotsPerInch)
{
    const double dotsPerMm = dotsPerInch / 25.4;
    const QSizeF sizeMm = document.page.sizeMm();
    QImage image(QSize(qRound(sizeMm.width() * dotsPerMm), qRound(sizeMm.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, document, page, pageNumber, dotsPerMm);
    painter.end();
    return image;
}

QList<QImage> pageImages(const Document& document, double dotsPerInch)
{
    QList<QImage> images;
    const QVector<Page> pages = paginate(document);
    for (int i = 0; i < pages.size(); ++i)
        images << pageImage(document, pages.at(i), i + 1, dotsPerInch);
    return images;
}

bool writeImagePages(const Document& document, const QString& path, const QByteArray& format,
                     double dotsPerInch, const PageProgress& progress)
{
    const QVector<Page> pages = paginate(document);
    const QFileInfo chosen(path);
    const QString stem = chosen.path() + QLatin1Char('/') + chosen.completeBaseName();
    const QString suffix = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
    for (int i = 0; i < pages.size(); ++i) {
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
        if (!writer.write(pageImage(document, pages.at(i), i + 1, dotsPerInch)))
            return false;
    }
    return true;
}

} // namespace report

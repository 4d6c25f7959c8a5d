#include "jobs/receipt/devicelabel.h"

#include "core/bidi.h"
#include "data/database.h"
#include "data/sql.h"
#include "jobs/receipt/jobbarcode.h"
#include "print/reportfont.h"

#include <QFontMetricsF>

namespace receipt {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
// Below this a label printer's dots no longer make Persian letters readable.
constexpr double kSmallestPoints = 5.5;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;

// Where each part of the label goes, in millimetres from the label's corner.
struct Layout
{
    QSizeF paper;
    double margin;
    double barcodeHeight;
    double lineHeight;
    double points;
};

Layout layoutOf(LabelSize size)
{
    switch (size) {
    case LabelSize::Mm50x25:
        return {{50, 25}, 1.5, 8, 3.3, 7.5};
    case LabelSize::Mm40x30:
        return {{40, 30}, 1.5, 10, 3.6, 7.5};
    case LabelSize::Mm62Continuous:
        break;
    }
    return {{62, 30}, 2, 10, 3.8, 8.5};
}

// The text as it fits `widthMm` at the smallest size: whole when it can be, else cut with "…".
QString fitted(const QString& text, double widthMm, bool bold)
{
    constexpr double dotsPerMm = 20; // measured finely, then scaled like the page
    const QFontMetricsF metrics(report::font(kSmallestPoints * kMmPerPoint * dotsPerMm, bold));
    return metrics.elidedText(text, Qt::ElideRight, widthMm * dotsPerMm * 0.97);
}

QString lastFour(const QString& phone)
{
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits += c;
    return digits.right(4);
}

report::Band labelBand(const Job& job, const Layout& layout)
{
    using bidi::labelled;
    const double width = layout.paper.width() - 2 * layout.margin;
    report::Band band;
    band.heightMm = layout.paper.height() - 2 * layout.margin;
    addBarcode(band, {0, 0, width, layout.barcodeHeight}, layout.lineHeight, job.barcode, layout.points);
    double y = layout.barcodeHeight + layout.lineHeight;
    const QStringList lines = {
        fitted(customerLine(job), width, true),
        fitted(job.deviceName, width, true),
        fitted(labelled(QStringLiteral("دریافت:"), job.dateReceived) + QStringLiteral("   ") +
                   labelled(QStringLiteral("تلفن:"), lastFour(job.phone)),
               width, true),
    };
    for (const QString& line : lines) {
        band.text({0, y, width, layout.lineHeight}, line, layout.points, kRight);
        y += layout.lineHeight;
    }
    return band;
}

} // namespace

const QVector<LabelChoice>& labelChoices()
{
    // Width first, as the label makers give it. The right-to-left mark ahead makes the line
    // read from the right although it starts with a number.
    const auto caption = [](const char* size) { return QChar(0x200F) + QString::fromUtf8(size); };
    static const QVector<LabelChoice> choices = {
        {LabelSize::Mm50x25, QStringLiteral("50x25"), caption("50 در 25 میلی‌متر")},
        {LabelSize::Mm40x30, QStringLiteral("40x30"), caption("40 در 30 میلی‌متر")},
        {LabelSize::Mm62Continuous, QStringLiteral("62"), caption("62 میلی‌متر پیوسته")},
    };
    return choices;
}

LabelSize labelSizeOf(const QString& stored)
{
    for (const LabelChoice& choice : labelChoices())
        if (choice.stored == stored.trimmed())
            return choice.size;
    return labelChoices().first().size;
}

report::Document deviceLabels(const QVector<Job>& jobs, LabelSize size, const QString& printer)
{
    const Layout layout = layoutOf(size);
    report::Document document;
    // Given portrait and turned, as label printers' drivers describe their labels.
    document.page.size = QPageSize(layout.paper.transposed(), QPageSize::Millimeter, QString(),
                                   QPageSize::ExactMatch);
    document.page.orientation = QPageLayout::Landscape;
    document.page.marginsMm = QMarginsF(layout.margin, layout.margin, layout.margin, layout.margin);
    document.page.printerName = printer;
    // One label a page: each fills its page's printable part.
    document.rowCount = int(jobs.size());
    document.rowHeightMm = layout.paper.height() - 2 * layout.margin;
    document.row = [jobs, layout](int index) { return labelBand(jobs.at(index), layout); };
    return document;
}

report::Document deviceLabel(const Job& job, LabelSize size)
{
    return deviceLabels({job}, size);
}

} // namespace receipt

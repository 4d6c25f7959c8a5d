#include "jobs/receipt/jobbarcode.h"

#include "core/bidi.h"
#include "print/barcode.h"

namespace receipt {

QString barcodeText(const QString& fiscalYear, const QString& code)
{
    return fiscalYear.trimmed() + QLatin1Char('-') + code.trimmed();
}

void addBarcode(report::Band& band, const QRectF& barsMm, double textHeightMm, const QString& text, double points)
{
    const std::optional<barcode::Bars> bars = barcode::code128(text);
    if (!bars)
        return;
    band.picture(barsMm, [bars = *bars](QPainter& painter, const QRectF& box) { barcode::paint(painter, box, bars); })
        .text({barsMm.left(), barsMm.bottom(), barsMm.width(), textHeightMm}, bidi::leftToRight(text), points,
              Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace receipt

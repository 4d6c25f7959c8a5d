#pragma once

#include "print/reportlayout.h"

// The job's barcode on every paper that names a job: what a scanner reads to find it.
namespace receipt {

// The fiscal year and the job's code, "1405-1250", so a device from another
// year's shelf is told apart.
QString barcodeText(const QString& fiscalYear, const QString& code);

// The bars of `text` (Code 128) across `barsMm`, and under them the text itself
// in a line `textHeightMm` high. Nothing when the text cannot be encoded.
void addBarcode(report::Band& band, const QRectF& barsMm, double textHeightMm, const QString& text, double points);

} // namespace receipt

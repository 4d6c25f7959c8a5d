#pragma once

#include "print/reportlayout.h"

#include <QImage>
#include <QStringList>

// Reads barcodes back as a scanner would: Debian's zbarimg (zbar-tools) on
// the picture saved as PNG. Each decoded symbol's text, in the order zbarimg
// finds them; empty when it finds none.
namespace barcodereader {

QStringList decode(const QImage& picture);
// Every page of the document rendered at `dotsPerInch`, then decoded.
QStringList decode(const report::Document& document, double dotsPerInch);

} // namespace barcodereader

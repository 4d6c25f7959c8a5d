#pragma once

#include "reports/engine/reportlayout.h"

#include <QImage>
#include <QList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Paints a document on any paged device: the print preview's printer, a real
// printer, a PDF file or page pictures all show the same pages.
void paintPage(QPainter& painter, const Document& document, const Page& page, int pageNumber,
               double dotsPerMm);

// Sets the device's page to the document's paper (margins are drawn by the
// document itself) and paints every page.
void print(const Document& document, QPrinter* printer);
bool writePdf(const Document& document, const QString& path);
QList<QImage> pageImages(const Document& document, double dotsPerInch);
// One picture file per page in an image format Qt can write ("PNG", "BMP", "JPEG", "TIFF");
// pages after the first of a longer document get "-2", "-3"... before the suffix.
bool writeImagePages(const Document& document, const QString& path, const QByteArray& format,
                     double dotsPerInch);

} // namespace report

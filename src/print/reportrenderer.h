#pragma once

#include "print/reportlayout.h"

#include <QImage>
#include <QList>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Told before each page the pages done so far and the number of pages;
// answering false stops the painting there.
using PageProgress = std::function<bool(int done, int total)>;

// Paints a document on any paged device: the print preview, a real printer,
// a PDF file or page pictures all show the same pages.
// `pageNumber` counts from 1 up to `pageCount`.
void paintPage(QPainter& painter, const Document& document, const Page& page, int pageNumber, int pageCount,
               double dotsPerMm);
// One page on white paper at `dotsPerInch`.
QImage pageImage(const Document& document, const Page& page, int pageNumber, int pageCount,
                 double dotsPerInch);

// Sets the device's page to the document's paper (margins are drawn by the
// document itself) and paints every page, one after the other: each page is
// made when it is painted. False when the device failed or `progress` stopped it.
bool print(const Document& document, QPrinter* printer, const PageProgress& progress = {});
// A stopped export removes what it had written.
bool writePdf(const Document& document, const QString& path, const PageProgress& progress = {});
QList<QImage> pageImages(const Document& document, double dotsPerInch);
// One picture file per page in an image format Qt can write ("PNG", "BMP", "JPEG", "TIFF");
// pages after the first of a longer document get "-2", "-3"... before the suffix.
bool writeImagePages(const Document& document, const QString& path, const QByteArray& format,
                     double dotsPerInch, const PageProgress& progress = {});

} // namespace report

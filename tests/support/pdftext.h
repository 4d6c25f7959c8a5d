#pragma once

#include "print/reportlayout.h"

#include <QRectF>
#include <QString>
#include <QVector>

// Reads a rendered document back the way a person reads the paper: the
// document is written to PDF and Poppler's pdftotext gives every glyph with
// its box; glyphs that touch on one line make a word, and each line is read
// from right to left (runs of digits and Latin letters stay as written).
// Arabic presentation forms are folded back to plain letters.
namespace pdftext {

struct Word
{
    QString text;
    QRectF mm; // on the page, from its top-left corner
    int page = 0;
};

QVector<Word> words(const report::Document& document);
// Lines of every page, read right to left, pages separated by "\f".
QString text(const report::Document& document);
int pageCount(const report::Document& document);
// The same for a PDF file written elsewhere, e.g. by a printer.
QString fileText(const QString& pdf);
int filePageCount(const QString& pdf);

} // namespace pdftext

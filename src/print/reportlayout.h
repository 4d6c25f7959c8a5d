#pragma once

#include "core/digits.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPainter;

// A printed document described in millimetres, as the shop's report papers
// are measured: a header band repeated on every page, one band per data row
// and a summary band after the last row. Positions inside a band are taken
// from the band's top-left corner, which sits on the page's left margin.
namespace report {

// Replaced wherever they appear in a text by the page number, the number of
// pages and the day the document is printed.
inline const QString kPageNumber = QStringLiteral("[#page]");
inline const QString kPageCount = QStringLiteral("[#pages]");
inline const QString kPrintDate = QStringLiteral("[#date]");
// The lines a report's header shows at its left.
inline const QString kPrintDateLine = QStringLiteral("تاریخ چاپ: ") + kPrintDate;
inline const QString kPageLine = QStringLiteral("صفحه ") + kPageNumber + QStringLiteral(" از ") + kPageCount;

struct PageSetup
{
    // A paper size, or a label's own size (QPageSize in millimetres, given portrait).
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF marginsMm;
    // The printer the document is made for, e.g. the label printer; empty: the system's default.
    QString printerName;
    QSizeF sizeMm() const;
};

struct Element
{
    enum class Kind { Text, Line, Rect, Picture };
    Kind kind = Kind::Text;
    // Text, Rect and Picture: the box. Line: from topLeft() to bottomRight().
    QRectF mm;
    QString text;
    double points = 12;
    bool bold = true;
    // Left, right and centre as seen on paper, whatever the writing direction.
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    bool wrap = false;
    QColor fill = Qt::transparent;
    bool frame = false;
    // Picture: draws itself into the box, given in device units.
    std::function<void(QPainter&, const QRectF&)> paint;
};

struct Band
{
    double heightMm = 0;
    QVector<Element> elements;

    Band& text(const QRectF& mm, const QString& text, double points,
               Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter, bool wrap = false);
    Band& line(QPointF fromMm, QPointF toMm);
    Band& rect(const QRectF& mm, const QColor& fill, bool frame);
    Band& picture(const QRectF& mm, std::function<void(QPainter&, const QRectF&)> paint);
};

// The table behind a tabular report, for export as a spreadsheet or text file.
struct Table
{
    // The report's title and period line, for documents that show them above the table.
    QStringList titleLines;
    QStringList headings;
    // The cells of each row, made when an export asks for them, as the data bands are.
    int rowCount = 0;
    std::function<QStringList(int index)> row;
};

struct Document
{
    PageSetup page;
    Band header;
    // The data bands, each `rowHeightMm` high, made by `row` only when their
    // page is painted: a report of many thousand rows keeps them as text.
    int rowCount = 0;
    double rowHeightMm = 0;
    std::function<Band(int index)> row;
    Band summary;
    Table table;
    // A solar date text, set by the screen that shows or prints the document.
    QString printedOn;
    // The digits every text is drawn in, whatever digits it holds: the shop's
    // choice, set by the screen. A picture (a barcode's bars) is drawn as it is.
    DigitSystem digits = DigitSystem::Latin;

    // A document with one fixed data band, e.g. a chart below the header.
    void setOnlyRow(const Band& band);
};

// The data bands [firstRow, endRow) of one page, then the summary when it
// ends the document on this page. The header starts every page.
struct Page
{
    int firstRow = 0;
    int endRow = 0;
    bool summary = false;
};

// Breaks the document into pages: a data band or the summary that would
// cross the bottom margin starts a new page. Counts, without making a band.
QVector<Page> paginate(const Document& document);

// A band made for a page and its top in millimetres from the top of the page.
struct Placement
{
    Band band;
    double topMm = 0;
};

// The bands of one page, the header first, as they are painted.
QVector<Placement> placements(const Document& document, const Page& page);

} // namespace report

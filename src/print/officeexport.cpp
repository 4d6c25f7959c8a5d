/*
 * Builds a spreadsheet or a word-processor document from a report's table. Both kinds are zip
 * packages of XML parts: each part is composed in memory through xml(), and writePackage() then
 * stores the parts under their package names. Rows reach both formats through tableLine(), so the
 * headings go out as the first line of the table. The parts name each other by path and
 * relationship id, so a part's name, its content type and the relationship pointing to it must be
 * changed together.
 */
#include "print/officeexport.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QXmlStreamWriter>
#include <zip.h>

namespace report {
namespace {

using Part = QPair<QByteArray, QByteArray>; // name inside the package, content

// The first is the XML namespace of a relationships part; the second is a relationship type, by
// which a reader finds the main part of the package.
const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kOfficeDocument =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");

// Runs `body` between the start and the end of an XML document and returns the bytes. A
// QXmlStreamWriter on a byte array writes UTF-8, so Persian text needs no conversion of its own.
QByteArray xml(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    // The `true` writes standalone="yes" into the XML declaration.
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    body(writer);
    writer.writeEndDocument();
    return bytes;
}

// A part gets its type from an override with its exact name, or else from its extension. So
// /xl/workbook.xml takes the workbook type from `overrides`, not the plain application/xml given
// to "xml". The names here start with "/", while the same names in the zip do not.
QByteArray contentTypes(const QList<QPair<QString, QString>>& overrides)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        // Attributes go to the element begun last, so they must be written straight after it,
        // before another element starts.
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(QStringLiteral("ContentType"),
                         QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        for (const auto& [part, type] : overrides) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), part);
            w.writeAttribute(QStringLiteral("ContentType"), type);
        }
        w.writeEndElement();
    });
}

// A relationships part with a single entry, so the id can be the same in each. `target` is
// relative to the folder of the part it belongs to: "worksheets/sheet1.xml" in the workbook's
// relationships means xl/worksheets/sheet1.xml.
QByteArray relationship(const QString& type, const QString& target)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Relationships"));
        w.writeDefaultNamespace(kRelationships);
        w.writeEmptyElement(QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
        w.writeAttribute(QStringLiteral("Type"), type);
        w.writeAttribute(QStringLiteral("Target"), target);
        w.writeEndElement();
    });
}

// Adds the parts in the order given; false when the archive can't be opened, filled or written. Up
// to zip_close() the changes exist only in memory, so giving up with zip_discard() leaves a file
// already at `path` as it was.
bool writePackage(const QString& path, const QList<Part>& parts)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, content] : parts) {
        // The parts outlive zip_close, which is when libzip reads them.
        zip_source_t* source =
            zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        // The archive takes over the source only when zip_file_add() succeeds; until then it must
        // be freed here. Freeing a null source does nothing.
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // A failed zip_close() leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// The headings, then the rows: `line` 0 is the headings, 1 the first row.
QStringList tableLine(const Table& table, int line)
{
    return line == 0 ? table.headings : table.row(line - 1);
}

// Writes the sheet with its headings as the first row. The view settings stand before the data
// because the format fixes the order of a worksheet's children.
QByteArray worksheet(const Table& table)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("worksheet"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        w.writeStartElement(QStringLiteral("sheetViews"));
        w.writeEmptyElement(QStringLiteral("sheetView"));
        w.writeAttribute(QStringLiteral("rightToLeft"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("sheetData"));
        // Every cell is kept as the text printed on the paper (money grouped in threes, dates with "/").
        for (int line = 0; line <= table.rowCount; ++line) {
            // Rows and cells carry no reference such as "B3", so their order alone gives their
            // place. With 10 rows in the table the loop writes 11, and with none just the
            // headings.
            w.writeStartElement(QStringLiteral("row"));
            for (const QString& cell : tableLine(table, line)) {
                w.writeStartElement(QStringLiteral("c"));
                // An inline string keeps the text in the cell itself, so the package needs no part
                // of shared strings, and a spreadsheet doesn't turn "1,250" into a number.
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                w.writeStartElement(QStringLiteral("is"));
                w.writeTextElement(QStringLiteral("t"), cell);
                w.writeEndElement();
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    });
}

// A workbook of one sheet, which holds no data itself but points to the worksheet by relationship
// id.
QByteArray workbook()
{
    return xml([](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("workbook"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        // The prefix must be declared before "r:id" below can use it.
        w.writeNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
            QStringLiteral("r"));
        w.writeStartElement(QStringLiteral("sheets"));
        w.writeEmptyElement(QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("گزارش"));
        w.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        // Must equal the id that relationship() writes, since it is looked up in
        // xl/_rels/workbook.xml.rels.
        w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId1"));
        w.writeEndElement();
        w.writeEndElement();
    });
}

// A right-to-left paragraph of bold or plain text.
void paragraph(QXmlStreamWriter& w, const QString& text, bool bold)
{
    w.writeStartElement(QStringLiteral("w:p"));
    w.writeStartElement(QStringLiteral("w:pPr"));
    // Sets the direction of the paragraph; `w:rtl` further down does the same for the run of text.
    // Both property elements must come first inside their parents.
    w.writeEmptyElement(QStringLiteral("w:bidi"));
    w.writeEmptyElement(QStringLiteral("w:jc"));
    w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("center"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("w:r"));
    w.writeStartElement(QStringLiteral("w:rPr"));
    if (bold)
        w.writeEmptyElement(QStringLiteral("w:b"));
    w.writeEmptyElement(QStringLiteral("w:rtl"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("w:t"));
    // Without this a reader may drop spaces at the ends of the text.
    w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    w.writeCharacters(text);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

void tableProperties(QXmlStreamWriter& w)
{
    w.writeStartElement(QStringLiteral("w:tblPr"));
    // The first column is the rightmost, as on the paper.
    w.writeEmptyElement(QStringLiteral("w:bidiVisual"));
    // The width is in fiftieths of a percent: 5000 / 50 = 100, the full width between the margins.
    w.writeEmptyElement(QStringLiteral("w:tblW"));
    w.writeAttribute(QStringLiteral("w:w"), QStringLiteral("5000"));
    w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("pct"));
    // Lines around the table and between its rows and columns. `w:sz` counts eighths of a point,
    // so 4 gives half a point.
    w.writeStartElement(QStringLiteral("w:tblBorders"));
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        w.writeEmptyElement(QStringLiteral("w:") + QLatin1String(side));
        w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        w.writeAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
    }
    w.writeEndElement();
    w.writeEndElement();
}

// Paper size and margins in twips, 1440 to the inch. A side of 210 mm gives 210 * 1440 / 25.4 =
// 11905.5, written as 11906.
void pageSection(QXmlStreamWriter& w, const PageSetup& page)
{
    constexpr double kTwipsPerMm = 1440 / 25.4;
    const QSizeF size = page.sizeMm() * kTwipsPerMm;
    w.writeStartElement(QStringLiteral("w:sectPr"));
    w.writeEmptyElement(QStringLiteral("w:pgSz"));
    w.writeAttribute(QStringLiteral("w:w"), QString::number(qRound(size.width())));
    w.writeAttribute(QStringLiteral("w:h"), QString::number(qRound(size.height())));
    if (page.orientation == QPageLayout::Landscape)
        w.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
    w.writeEmptyElement(QStringLiteral("w:pgMar"));
    // 10 mm on each side: 566.9 twips, rounded to 567.
    const QString margin = QString::number(qRound(10 * kTwipsPerMm));
    for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
        w.writeAttribute(QLatin1String(side), margin);
    w.writeEndElement();
}

// Puts the title lines, the table and the page settings one after another in the body.
QByteArray wordDocument(const Document& document)
{
    return xml([&](QXmlStreamWriter& w) {
        // Written before an element is open, the declaration goes to the next one, `w:document`.
        // The element names below spell out the prefix "w:", so it must stay the same here.
        w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
                         QStringLiteral("w"));
        w.writeStartElement(QStringLiteral("w:document"));
        w.writeStartElement(QStringLiteral("w:body"));
        for (const QString& line : document.table.titleLines)
            paragraph(w, line, true);
        w.writeStartElement(QStringLiteral("w:tbl"));
        tableProperties(w);
        for (int r = 0; r <= document.table.rowCount; ++r) {
            w.writeStartElement(QStringLiteral("w:tr"));
            for (const QString& cell : tableLine(document.table, r)) {
                w.writeStartElement(QStringLiteral("w:tc"));
                paragraph(w, cell, r == 0);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        // The section properties must be the last child of the body; there they apply to the pages
        // before them.
        pageSection(w, document.page);
        w.writeEndElement();
        w.writeEndElement();
    });
}

} // namespace

// A reader follows the parts from the package relationships to the workbook, and from the
// workbook's own relationships to the sheet. False when the package could not be written.
bool writeXlsx(const Document& document, const QString& path)
{
    const QString sheetType =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    const QString bookType =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    return writePackage(
        path,
        {{"[Content_Types].xml", contentTypes({{QStringLiteral("/xl/workbook.xml"), bookType},
                                               {QStringLiteral("/xl/worksheets/sheet1.xml"), sheetType}})},
         {"_rels/.rels", relationship(kOfficeDocument, QStringLiteral("xl/workbook.xml"))},
         {"xl/workbook.xml", workbook()},
         {"xl/_rels/workbook.xml.rels",
          relationship(
              QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"),
              QStringLiteral("worksheets/sheet1.xml"))},
         {"xl/worksheets/sheet1.xml", worksheet(document.table)}});
}

// The main part refers to no other part, so three parts are enough and it has no relationships of
// its own.
bool writeDocx(const Document& document, const QString& path)
{
    const QString mainType =
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    return writePackage(
        path, {{"[Content_Types].xml", contentTypes({{QStringLiteral("/word/document.xml"), mainType}})},
               {"_rels/.rels", relationship(kOfficeDocument, QStringLiteral("word/document.xml"))},
               {"word/document.xml", wordDocument(document)}});
}

} // namespace report

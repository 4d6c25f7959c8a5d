/*
 * Builds the list of file formats a document can be saved in, each with a name, caption, suffix
 * and a function that writes the file. PDF and pictures are always offered; the table formats
 * follow only when the document's table has headings. The preview turns each entry into a menu
 * action and calls its writer with the chosen path.
 */
#include "reports/engine/exportformats.h"

#include "reports/engine/officeexport.h"
#include "reports/engine/reportrenderer.h"
#include "reports/engine/tableexport.h"

namespace report {
namespace {

constexpr double kPictureDotsPerInch = 200;

ExportFormat picture(const QString& kind)
{
    // PNG gives the name exportPNG and the suffix png. The writer captures kind by value because
    // it is called after this function has returned.
    return {QStringLiteral("export") + kind, QStringLiteral("تصویر ") + kind, kind.toLower(),
            [kind](const Document& document, const QString& path, const PageProgress& progress) {
                return writeImagePages(document, path, kind.toLatin1(), kPictureDotsPerInch, progress);
            }};
}

// A file of the table, written in one go.
ExportFormat tableFile(const QString& name, const QString& caption, const QString& suffix,
                       bool (*write)(const Document&, const QString&))
{
    // These writers take no progress callback, so the one passed in is ignored.
    return {name, caption, suffix,
            [write](const Document& document, const QString& path, const PageProgress&) {
                return write(document, path);
            }};
}

} // namespace

QVector<ExportFormat> exportFormats(const Document& document)
{
    QVector<ExportFormat> formats{
        {QStringLiteral("exportPDF"), QStringLiteral("PDF"), QStringLiteral("pdf"), writePdf}};
    for (const char* kind : {"PNG", "BMP", "JPEG", "TIFF"})
        formats << picture(QLatin1String(kind));
    if (document.table.headings.isEmpty())
        return formats;
    formats << tableFile(QStringLiteral("exportText"), QStringLiteral("متن ساده"), QStringLiteral("txt"),
                         writeText)
            << tableFile(QStringLiteral("exportCSV"), QStringLiteral("CSV"), QStringLiteral("csv"), writeCsv)
            << tableFile(QStringLiteral("exportExcel"), QStringLiteral("Excel"), QStringLiteral("xlsx"),
                         writeXlsx)
            << tableFile(QStringLiteral("exportWord"), QStringLiteral("Word"), QStringLiteral("docx"),
                         writeDocx);
    return formats;
}

} // namespace report

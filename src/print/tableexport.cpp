/*
 * Turns a report's table into text and saves it. joinLines() walks the headings and rows, while
 * csvText() and plainText() each hand it the function that makes one line from a row's cells. The
 * whole text is built in memory before writeUtf8() saves it.
 */
#include "print/tableexport.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace report {
namespace {

// Rows are made one by one in order. The last line is ended too, and a table without rows gives
// just its headings.
QString joinLines(const Table& table, const std::function<QString(const QStringList&)>& line)
{
    QString text = line(table.headings) + QStringLiteral("\r\n");
    for (int row = 0; row < table.rowCount; ++row)
        text += line(table.row(row)) + QStringLiteral("\r\n");
    return text;
}

bool writeUtf8(const QString& path, const QString& text)
{
    // Writes go to a temporary file that commit() puts in place, so a failure leaves an earlier
    // file untouched. commit() also reports failed writes, which is why they are not checked one
    // by one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

QString csvText(const Table& table)
{
    const QString separator = QStringLiteral("؛");
    return joinLines(table, [&](const QStringList& cells) {
        QStringList out;
        // A copy, since replace() edits in place: a"b goes out as "a""b".
        for (QString cell : cells) {
            // Quoted so that the columns stay aligned.
            if (cell.contains(separator) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                       QLatin1Char('"');
            out << cell;
        }
        return out.join(separator);
    });
}

QString plainText(const Table& table)
{
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]+"));
    return joinLines(table, [](const QStringList& cells) {
        QStringList out;
        for (QString cell : cells)
            out << cell.replace(breaks, QStringLiteral(" "));
        return out.join(QLatin1Char('\t'));
    });
}

bool writeCsv(const Document& document, const QString& path)
{
    return writeUtf8(path, csvText(document.table));
}

bool writeText(const Document& document, const QString& path)
{
    return writeUtf8(path, plainText(document.table));
}

} // namespace report

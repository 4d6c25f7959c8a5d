#pragma once

#include "print/reportlayout.h"
#include "print/reportrenderer.h"

#include <functional>

namespace report {

// A kind of file the print preview saves a document as.
struct ExportFormat
{
    QString name;    // object name of its action in the preview
    QString caption; // as the user reads it in the preview's menu
    QString suffix;  // added to a chosen file name that has none
    // Formats written page by page tell `progress` and stop when it says so.
    std::function<bool(const Document&, const QString& path, const PageProgress& progress)> write;
};

// PDF and page pictures for every document; the table's files only for tabular reports.
QVector<ExportFormat> exportFormats(const Document& document);

} // namespace report

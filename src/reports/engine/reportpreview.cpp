#include "reports/engine/reportpreview.h"

#include "app/messages.h"
#include "reports/engine/reportrenderer.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace report {
namespace {

void addExport(QToolBar* toolbar, const QString& caption, const QString& filter, QWidget* parent,
               Messages& messages, std::function<bool(const QString&)> write)
{
    QAction* action = toolbar->addAction(caption);
    QObject::connect(action, &QAction::triggered, parent, [=, &messages] {
        const QString path = QFileDialog::getSaveFileName(parent, caption, QString(), filter);
        if (path.isEmpty())
            return;
        if (!write(path))
            messages.show(QStringLiteral("ذخیره فایل انجام نشد"), Messages::Icon::Error);
    });
}

} // namespace

void PrintPreview::show(const Document& document, int zoomPercent, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageOrientation(document.page.orientation);
    printer.setPageSize(QPageSize(document.page.size));
    // A fresh window each time, so nothing of an earlier report is left in it.
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowState(Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { print(document, target); });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(zoomPercent / 100.0);
    }
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        addExport(toolbar, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"), &dialog, m_messages,
                  [&document](const QString& path) { return writePdf(document, path); });
        addExport(toolbar, QStringLiteral("PNG"), QStringLiteral("PNG (*.png)"), &dialog, m_messages,
                  [&document](const QString& path) { return writePngPages(document, path, 200); });
        if (!document.table.headings.isEmpty())
            addExport(toolbar, QStringLiteral("CSV"), QStringLiteral("CSV (*.csv)"), &dialog, m_messages,
                      [&document](const QString& path) { return writeCsv(document, path); });
    }
    dialog.exec();
}

} // namespace report

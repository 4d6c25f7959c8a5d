/*
 * Opens a document in Qt's print preview dialog and adds a menu for saving it to a file. open()
 * builds and sizes the window, sets the zoom and hangs the export menu on the dialog's own
 * toolbar; show() runs it until it closes. The dialog asks for painting through paintRequested,
 * which print() answers from the window's own copy of the document. Export actions write from that
 * same copy.
 */
#include "reports/engine/reportpreview.h"

#include "app/messages.h"
#include "reports/engine/exportformats.h"
#include "reports/engine/reportrenderer.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace report {
namespace {

// Built before the dialog, which keeps a pointer to the printer, and gone after it.
struct OwnPrinter
{
    QPrinter ownPrinter{QPrinter::HighResolution};
};

// Bases are built in the order listed, so OwnPrinter has to stay first.
class PreviewWindow final : private OwnPrinter, public QPrintPreviewDialog
{
public:
    PreviewWindow(const Document& document, QWidget* parent)
        : QPrintPreviewDialog(&ownPrinter, parent), m_document(document)
    {
        // Coordinates start at the corner of the paper; the document brings its own margins.
        ownPrinter.setFullPage(true);
        ownPrinter.setPageOrientation(document.page.orientation);
        ownPrinter.setPageSize(document.page.size);
        connect(this, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* target) { print(m_document, target); });
    }

    const Document& document() const { return m_document; }

private:
    const Document m_document;
};

QString askSavePath(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
}

void addExportMenu(PreviewWindow& window, Messages& messages, const SavePathChooser& choosePath)
{
    auto* toolbar = window.findChild<QToolBar*>();
    if (!toolbar)
        return;
    auto* menu = new QMenu(&window);
    for (const ExportFormat& format : exportFormats(window.document())) {
        QAction* action = menu->addAction(format.caption);
        action->setObjectName(format.name);
        // The lambda runs later, so the chooser and format are copied. window and messages are
        // held by reference, and messages must outlive the window.
        QObject::connect(action, &QAction::triggered, &window, [&window, &messages, choosePath, format] {
            QString path =
                choosePath(&window, format.caption,
                           format.caption + QStringLiteral(" (*.") + format.suffix + QLatin1Char(')'));
            if (path.isEmpty())
                return;
            // A typed name of report becomes report.pdf, while report.v2 already has a suffix and
            // is left as it is.
            if (QFileInfo(path).suffix().isEmpty())
                path += QLatin1Char('.') + format.suffix;
            if (!format.write(window.document(), path))
                messages.show(QStringLiteral("ذخیره فایل انجام نشد"), Messages::Icon::Error);
        });
    }
    auto* button = new QToolButton(toolbar);
    button->setObjectName(QStringLiteral("exportMenu"));
    button->setText(QStringLiteral("خروجی"));
    button->setToolTip(QStringLiteral("ذخیره به صورت فایل"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    toolbar->addSeparator();
    toolbar->addWidget(button);
}

} // namespace

// An empty chooser falls back to the ordinary save dialog.
PrintPreview::PrintPreview(Messages& messages, SavePathChooser choosePath)
    : m_messages(messages), m_choosePath(choosePath ? std::move(choosePath) : SavePathChooser(askSavePath))
{}

// The caller owns the window even when it has a parent; deleting it also takes it off the parent's
// list of children.
std::unique_ptr<QPrintPreviewDialog> PrintPreview::open(const Document& document, int zoomPercent,
                                                        QWidget* parent) const
{
    auto window = std::make_unique<PreviewWindow>(document, parent);
    window->setLayoutDirection(Qt::RightToLeft);
    // As large as the screen; window placement trims it to the room beside the menu strip,
    // which a maximised window would cover.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    window->resize(screen->availableGeometry().size());
    if (auto* view = window->findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(zoomPercent / 100.0);
    }
    addExportMenu(*window, m_messages, m_choosePath);
    return window;
}

// The temporary pointer lives until exec() returns and then destroys the window.
void PrintPreview::show(const Document& document, int zoomPercent, QWidget* parent)
{
    // A fresh window each time, so nothing of an earlier report is left in it.
    open(document, zoomPercent, parent)->exec();
}

} // namespace report

#include "reports/ui/reportpreview.h"

#include "app/messages.h"
#include "print/exportformats.h"
#include "print/pagedpreview.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace report {
namespace {

QString askSavePath(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
}

void addExportMenu(PagedPreview& window, Messages& messages, const SavePathChooser& choosePath)
{
    QToolBar* toolbar = window.toolbar();
    auto* menu = new QMenu(&window);
    for (const ExportFormat& format : exportFormats(window.document())) {
        QAction* action = menu->addAction(format.caption);
        action->setObjectName(format.name);
        QObject::connect(action, &QAction::triggered, &window, [&window, &messages, choosePath, format] {
            QString path =
                choosePath(&window, format.caption,
                           format.caption + QStringLiteral(" (*.") + format.suffix + QLatin1Char(')'));
            if (path.isEmpty())
                return;
            if (QFileInfo(path).suffix().isEmpty())
                path += QLatin1Char('.') + format.suffix;
            bool stopped = false;
            const PageProgress shown = progressWindow(&window, QStringLiteral("در حال ذخیره..."));
            const PageProgress progress = [&stopped, shown](int done, int total) {
                stopped = !shown(done, total);
                return !stopped;
            };
            if (!format.write(window.document(), path, progress) && !stopped)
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

PrintPreview::PrintPreview(Messages& messages, SavePathChooser choosePath)
    : m_messages(messages), m_choosePath(choosePath ? std::move(choosePath) : SavePathChooser(askSavePath))
{}

std::unique_ptr<PagedPreview> PrintPreview::open(const Document& document, int zoomPercent,
                                                 QWidget* parent) const
{
    auto window = std::make_unique<PagedPreview>(document, zoomPercent, parent);
    window->setLayoutDirection(Qt::RightToLeft);
    // As large as the screen; window placement trims it to the room beside the menu strip,
    // which a maximised window would cover.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    window->resize(screen->availableGeometry().size());
    addExportMenu(*window, m_messages, m_choosePath);
    return window;
}

void PrintPreview::show(const Document& document, int zoomPercent, QWidget* parent)
{
    // A fresh window each time, so nothing of an earlier report is left in it.
    open(document, zoomPercent, parent)->exec();
}

} // namespace report

/*
 * Shows a report page by page in a dialog and prints it. The page number box holds the current
 * page: toolbar, keys and wheel change it through setCurrentPage(), and its change signal makes
 * showPage() draw the page and hand the picture to the view. A change of zoom calls showPage()
 * directly, as the page number stays the same. Printing works from the same document and reports
 * to the callback made by progressWindow().
 */
#include "print/pagedpreview.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace report {

// The page in sight, drawn at the zoom on the screen's own dots; only this
// one picture is kept.
class PageView final : public QWidget
{
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pageView")); }

    // Takes the next picture and hides QWidget::show(), which takes no arguments. The widget gets
    // the size of the picture in logical units: 1600 dots at a pixel ratio of 2 make it 800 wide.
    // The update is needed because a page of the same size causes no repaint through resize().
    void show(const QImage& page)
    {
        m_page = page;
        resize(page.deviceIndependentSize().toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), m_page);
    }

private:
    QImage m_page;
};

namespace {

// Zooming in multiplies by this and zooming out divides by it, so one step each way leads back: 1
// to 1.25 to 1.
constexpr double kZoomStep = 1.25;

// Adds a button that runs `step` and also answers to the platform's first shortcut for `key`. The
// toolbar is the context of the connection, so `step` is not called once the toolbar is gone.
QAction* addStep(QToolBar* toolbar, const char* name, const QString& caption, QKeySequence::StandardKey key,
                 const std::function<void()>& step)
{
    QAction* action = toolbar->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, toolbar, step);
    return action;
}

} // namespace

PagedPreview::PagedPreview(const Document& document, int zoomPercent, QWidget* parent)
    : QDialog(parent), m_document(document), m_pages(paginate(m_document)), m_zoom(zoomPercent / 100.0),
      m_toolbar(new QToolBar(this)), m_pageNumber(new QSpinBox(this)), m_pageTotal(new QLabel(this)),
      m_scroll(new QScrollArea(this)), m_view(new PageView(m_scroll))
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("پیش نمایش چاپ"));
    // With no name given the printer stays the system's default. The printer is picked first, so
    // that the page settings below are made on it.
    if (!document.page.printerName.isEmpty())
        m_printer.setPrinterName(document.page.printerName);
    // Coordinates start at the corner of the paper, not at that of the printable area.
    m_printer.setFullPage(true);
    m_printer.setPageOrientation(document.page.orientation);
    m_printer.setPageSize(document.page.size);

    addStep(m_toolbar, "printAction", QStringLiteral("چاپ"), QKeySequence::Print, [this] { askAndPrint(); });
    m_toolbar->addSeparator();
    addStep(m_toolbar, "firstPage", QStringLiteral("صفحه اول"), QKeySequence::MoveToStartOfDocument,
            [this] { setCurrentPage(1); });
    addStep(m_toolbar, "previousPage", QStringLiteral("صفحه قبل"), QKeySequence::MoveToPreviousPage,
            [this] { setCurrentPage(currentPage() - 1); });
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setRange(1, pageCount());
    // The value changes only when typing is finished: entering 120 does not draw pages 1 and 12 on
    // the way.
    m_pageNumber->setKeyboardTracking(false);
    m_toolbar->addWidget(m_pageNumber);
    m_pageTotal->setText(QStringLiteral(" از %1 ").arg(pageCount()));
    m_toolbar->addWidget(m_pageTotal);
    addStep(m_toolbar, "nextPage", QStringLiteral("صفحه بعد"), QKeySequence::MoveToNextPage,
            [this] { setCurrentPage(currentPage() + 1); });
    addStep(m_toolbar, "lastPage", QStringLiteral("صفحه آخر"), QKeySequence::MoveToEndOfDocument,
            [this] { setCurrentPage(pageCount()); });
    m_toolbar->addSeparator();
    addStep(m_toolbar, "zoomIn", QStringLiteral("بزرگ نمایی"), QKeySequence::ZoomIn,
            [this] { setZoomFactor(m_zoom * kZoomStep); });
    addStep(m_toolbar, "zoomOut", QStringLiteral("کوچک نمایی"), QKeySequence::ZoomOut,
            [this] { setZoomFactor(m_zoom / kZoomStep); });

    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    // Wheel events arrive at the viewport of the scroll area, not at the dialog, hence a filter
    // there.
    m_scroll->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_scroll);

    // Connected after setRange(), which itself moves the box from 0 to 1 and would already draw.
    // The first page is therefore drawn by the call that follows.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this] { showPage(); });
    showPage();
}

PagedPreview::~PagedPreview() = default;

int PagedPreview::currentPage() const
{
    return m_pageNumber->value();
}

// Callers may ask for a page past either end: 0 becomes 1. If that is the page already in sight,
// the box sends no signal and nothing is redrawn.
void PagedPreview::setCurrentPage(int page)
{
    m_pageNumber->setValue(qBound(1, page, pageCount()));
}

// Keeps the zoom between 10% and 800%; a step from 7 would give 8.75 and stops at 8.
void PagedPreview::setZoomFactor(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    showPage();
}

// Draws the current page anew at the dots it takes on the screen: 96 dots per inch at zoom 1.5 and
// pixel ratio 2 make 288.
void PagedPreview::showPage()
{
    const int number = currentPage();
    const double dotsPerInch = logicalDpiX() * m_zoom * devicePixelRatio();
    QImage page = pageImage(m_document, m_pages.at(number - 1), number, pageCount(), dotsPerInch);
    // Tells the view that the extra dots are for sharpness; without it the page would show twice
    // as large at a ratio of 2.
    page.setDevicePixelRatio(devicePixelRatio());
    m_view->show(page);
}

bool PagedPreview::printDocument()
{
    return print(m_document, &m_printer, progressWindow(this, QStringLiteral("در حال چاپ...")));
}

// The dialog works on `m_printer` itself, so what the user picks there holds for this printing and
// for later ones.
void PagedPreview::askAndPrint()
{
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printDocument();
}

void PagedPreview::keyPressEvent(QKeyEvent* event)
{
    // Page Up and Page Down turn the page, as on paper.
    if (event->key() == Qt::Key_PageDown)
        setCurrentPage(currentPage() + 1);
    else if (event->key() == Qt::Key_PageUp)
        setCurrentPage(currentPage() - 1);
    else
        QDialog::keyPressEvent(event);
}

bool PagedPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Scrolling on past the foot of a page turns to the next one, past its top to the one before.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // A page that fits in the window has a minimum equal to its maximum, so each wheel
        // movement turns the page.
        QScrollBar* bar = m_scroll->verticalScrollBar();
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta < 0 && bar->value() == bar->maximum() && currentPage() < pageCount()) {
            setCurrentPage(currentPage() + 1);
            // The bar would otherwise stay at the foot, and the next page would open at its end.
            bar->setValue(bar->minimum());
            // The event stops here, or the scroll area would also scroll the page just opened. On
            // the last page, or before the first, it passes on as usual.
            return true;
        }
        if (delta > 0 && bar->value() == bar->minimum() && currentPage() > 1) {
            setCurrentPage(currentPage() - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The callback shares ownership of the window, which goes away with the last copy of the callback.
// It must not outlive `parent`, which deletes its child windows. It returns false once the user
// has cancelled.
PageProgress progressWindow(QWidget* parent, const QString& label)
{
    auto window = std::make_shared<QProgressDialog>(label, QStringLiteral("انصراف"), 0, 1, parent);
    window->setObjectName(QStringLiteral("pageProgress"));
    window->setWindowModality(Qt::WindowModal);
    window->setMinimumDuration(1000);
    // Otherwise the window would reset on reaching its maximum, and so forget a click on cancel.
    window->setAutoReset(false);
    // Its clock starts here. Work of an unknown total (given as 0) shows a busy bar,
    // which without this would come up at the second report, however soon.
    window->setValue(0);
    return [window](int done, int total) {
        // The maximum goes first, as a progress bar ignores a value beyond it: with the starting
        // maximum of 1, a value of 5 would be lost.
        window->setMaximum(total);
        // Also lets the window paint and take the click on its cancel button.
        window->setValue(done);
        return !window->wasCanceled();
    };
}

} // namespace report

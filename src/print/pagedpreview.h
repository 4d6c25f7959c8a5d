#pragma once

#include "print/reportlayout.h"
#include "print/reportrenderer.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace report {

class PageView;

// The print preview: one page at a time, made and drawn when the user moves
// to it, so that a report of thousands of pages opens at once and holds no
// more than the page in sight. Printing goes page by page with a progress
// window that can stop it.
class PagedPreview final : public QDialog
{
public:
    PagedPreview(const Document& document, int zoomPercent, QWidget* parent);
    ~PagedPreview() override;

    const Document& document() const { return m_document; }
    QPrinter* printer() { return &m_printer; }
    QToolBar* toolbar() const { return m_toolbar; }
    int pageCount() const { return int(m_pages.size()); }
    // From 1.
    int currentPage() const;
    void setCurrentPage(int page);
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double zoom);

    // Paints every page on the printer as it is set up now; false when the
    // printer failed or the user stopped it.
    bool printDocument();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askAndPrint();
    void showPage();

    const Document m_document;
    const QVector<Page> m_pages;
    QPrinter m_printer{QPrinter::HighResolution};
    double m_zoom = 1;
    QToolBar* m_toolbar;
    QSpinBox* m_pageNumber;
    QLabel* m_pageTotal;
    QScrollArea* m_scroll;
    PageView* m_view;
};

// Shown by work that goes page by page, or row by row with a total of 0 when
// the total is not known: a progress window with a cancel button that
// appears only when the work lasts longer than a second.
PageProgress progressWindow(QWidget* parent, const QString& label);

} // namespace report

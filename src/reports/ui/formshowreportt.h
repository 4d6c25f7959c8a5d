#pragma once

#include "print/reportrenderer.h"

#include <QDialog>
#include <memory>

struct AppContext;
class FormReportTamirat;
class PersianEdit;
class QTableView;
class WorkRowsModel;

namespace workreport {
class Rows;
}

namespace report {
class Preview;
}

// Results of the work report: the selected jobs in a grid with a live search by
// code, printed exactly as the grid shows them.
class FormShowReportT : public QDialog
{
    Q_OBJECT
public:
    FormShowReportT(AppContext& ctx, FormReportTamirat& criteria, QWidget* parent = nullptr);
    ~FormShowReportT() override;

    void ViewReport();
    const workreport::Rows& rows() const;
    void setPreview(report::Preview* preview) { m_preview = preview; }
    // Makes what each reading of the rows reports to; by default a window with
    // a cancel button that shows when the reading lasts longer than a second.
    void setReadingProgress(std::function<report::PageProgress()> make)
    {
        m_readingProgress = std::move(make);
    }

public Q_SLOTS:
    void Edit1KeyUp();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    // Runs the report query with the code filter when given; a failure shows a message and empties
    // the grid, a reading the clerk stopped closes the window.
    void runQuery(const QString& codePrefix);

    AppContext& m_ctx;
    FormReportTamirat& m_criteria;
    PersianEdit* m_search;
    QTableView* m_grid;
    WorkRowsModel* m_model;
    std::unique_ptr<report::Preview> m_ownPreview;
    report::Preview* m_preview;
    std::function<report::PageProgress()> m_readingProgress;
};

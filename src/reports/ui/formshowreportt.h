#pragma once

#include <QDialog>
#include <memory>

struct AppContext;
class FormReportTamirat;
class PersianEdit;
class QSqlQueryModel;
class QTableView;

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
    QSqlQueryModel& rows() { return *m_model; }
    void setPreview(report::Preview* preview) { m_preview = preview; }

public Q_SLOTS:
    void Edit1KeyUp();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    // Runs the report query with the code filter when given; a failure shows a message and empties the grid.
    void runQuery(const QString& codePrefix);

    AppContext& m_ctx;
    FormReportTamirat& m_criteria;
    PersianEdit* m_search;
    QTableView* m_grid;
    QSqlQueryModel* m_model;
    std::unique_ptr<report::Preview> m_ownPreview;
    report::Preview* m_preview;
};

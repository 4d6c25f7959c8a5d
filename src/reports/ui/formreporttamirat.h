#pragma once

#include "reports/work/workreport.h"

#include <QDialog>

struct AppContext;
class FormShowReportT;
class NameList;
class PickList;
class QAbstractButton;
class SolarDatePicker;

// Criteria of the work report: range of days, the step whose date counts,
// status and the beginnings of the two names. The results window reads them from here.
class FormReportTamirat : public QDialog
{
    Q_OBJECT
public:
    FormReportTamirat(AppContext& ctx, QWidget* parent = nullptr);
    ~FormReportTamirat() override;

    // What the reports strip does before showing the dialog: no dates, fresh name lists.
    void prepare();
    workreport::Criteria criteria() const;
    workreport::Period period() const;
    FormShowReportT& results() { return *m_results; }

public Q_SLOTS:
    void SpeedButton5Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    AppContext& m_ctx;
    SolarDatePicker* m_from;
    SolarDatePicker* m_to;
    PickList* m_dateKind;
    PickList* m_status;
    NameList* m_customer;
    NameList* m_account;
    FormShowReportT* m_results;
};

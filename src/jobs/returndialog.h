#pragma once

#include "jobs/jobdialog.h"

struct Job;
class DescriptionEdit;
class SolarDatePicker;

// Records that the selected job's device goes back unrepaired, after offering
// to move what was paid on it into the account customer's wallet.
class ReturnDialog : public JobDialog
{
    Q_OBJECT
public:
    explicit ReturnDialog(AppContext& ctx, QWidget* parent = nullptr);

    void prepare(const Job& job);

public Q_SLOTS:
    void save() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SolarDatePicker* m_date;
    DescriptionEdit* m_reason;
};

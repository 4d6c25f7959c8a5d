#pragma once

#include "jobs/jobdialog.h"

struct Job;
class DescriptionEdit;
class MoneyEdit;
class SolarDatePicker;

// Records the repair of the selected job: fee, cost, date and description.
class RepairDialog : public JobDialog
{
    Q_OBJECT
public:
    explicit RepairDialog(AppContext& ctx, QWidget* parent = nullptr);

    void prepare(const Job& job);

public Q_SLOTS:
    void save() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    MoneyEdit* m_fee;
    SolarDatePicker* m_date;
    MoneyEdit* m_cost;
    DescriptionEdit* m_description;
};

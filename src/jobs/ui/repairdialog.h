#pragma once

#include "jobs/ui/jobdialog.h"

struct Job;
class MoneyEdit;

// Records the repair of the selected job: fee, cost, date and description.
class RepairDialog : public JobDialog
{
    Q_OBJECT
public:
    explicit RepairDialog(AppContext& ctx, QWidget* parent = nullptr);

    void prepare(const Job& job);

public Q_SLOTS:
    void save() override;

private:
    MoneyEdit* m_fee;
    MoneyEdit* m_cost;
};

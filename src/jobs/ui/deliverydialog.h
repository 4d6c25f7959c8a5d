#pragma once

#include "jobs/ui/jobdialog.h"

struct Job;
class MoneyEdit;
class QLabel;

// Hands the selected job's device back: date, note and the money taken at
// the counter.
class DeliveryDialog : public JobDialog
{
    Q_OBJECT
public:
    explicit DeliveryDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Reads JobPaidSum, which the register has just set.
    void prepare(const Job& job);

public Q_SLOTS:
    void save() override;

private:
    MoneyEdit* m_amount;
    // What the job has been paid and still owes, for a job with payments.
    QLabel* m_paid;
};

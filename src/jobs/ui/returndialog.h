#pragma once

#include "jobs/ui/jobdialog.h"

struct Job;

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
};

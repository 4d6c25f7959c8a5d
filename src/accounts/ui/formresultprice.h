#pragma once

#include <QDialog>

class MoneyEdit;
struct AppContext;

// Offered when a job that was paid for is returned unrepaired: asks how much
// of the paid sum goes into the wallet of the job's account customer and
// leaves it in WalletTransferSum; the return credits it when it is saved.
class FormResultprice : public QDialog
{
    Q_OBJECT
public:
    FormResultprice(AppContext& ctx, QWidget* parent);

    // Checks the amount; a refused one keeps the dialog open, a walk-in job transfers nothing.
    void transfer();
    MoneyEdit* amountEdit() const { return m_amount; }

private:
    AppContext& m_ctx;
    MoneyEdit* m_amount;
};

#pragma once

#include <QDialog>

class MoneyEdit;
struct AppContext;

// Offered when a job that was paid for is returned unrepaired: moves part or
// all of the paid sum into the wallet of the job's account customer.
class FormResultprice : public QDialog
{
    Q_OBJECT
public:
    FormResultprice(AppContext& ctx, QWidget* parent);

    void transfer();
    MoneyEdit* amountEdit() const { return m_amount; }

private:
    AppContext& m_ctx;
    MoneyEdit* m_amount;
};

#pragma once

#include <QDialog>

class MoneyEdit;
class QLabel;
struct AppContext;

// Raises or lowers by hand the wallet of the account customer in SelectedId.
class Formkif : public QDialog
{
    Q_OBJECT
public:
    Formkif(AppContext& ctx, QWidget* parent);

    // Whose wallet it is and what it holds, in the title and above the amount.
    void showCustomer(const QString& name, qint64 balance);
    // sign +1 raises, -1 lowers.
    void change(int sign);
    MoneyEdit* amountEdit() const { return m_amount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    MoneyEdit* m_amount;
    QLabel* m_balance;
};

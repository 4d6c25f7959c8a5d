#pragma once

#include <QDialog>

class MoneyEdit;
struct AppContext;

// Raises or lowers by hand the wallet of the account customer in SelectedId.
class Formkif : public QDialog
{
    Q_OBJECT
public:
    Formkif(AppContext& ctx, QWidget* parent);

    // sign +1 raises, -1 lowers.
    void change(int sign);
    MoneyEdit* amountEdit() const { return m_amount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    MoneyEdit* m_amount;
};

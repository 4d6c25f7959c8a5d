#pragma once

#include <QDialog>

class MoneyEdit;
class QLabel;
class QToolButton;
class SolarDatePicker;
struct AppContext;

// Payment entry: books one payment row of the selected job, of the kind the
// payments window chose (PaymentKind, EditMode).
class FormAddPrice : public QDialog
{
    Q_OBJECT
public:
    FormAddPrice(AppContext& ctx, QWidget* parent);

    // The amount to propose (empty or a whole number) and today as the date.
    void prepare(const QString& amount);
    void save();

    MoneyEdit* amountEdit() const { return m_amount; }
    SolarDatePicker* datePicker() const { return m_date; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    MoneyEdit* m_amount;
    SolarDatePicker* m_date;
    QToolButton* m_save;
    QLabel* m_amountLabel;
    QLabel* m_dateLabel;
    // The customer, the wallet and what is owed, for a payment from the wallet.
    QLabel* m_about;
};

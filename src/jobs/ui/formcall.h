#pragma once

#include <QDialog>

struct AppContext;
class QGridLayout;
class QLineEdit;

// The phone numbers of the selected job's customer and account customer, and
// the shop's bank card details sent to them by SMS on request.
class Formcall : public QDialog
{
    Q_OBJECT
public:
    explicit Formcall(AppContext& ctx, QWidget* parent = nullptr);

    // Fills the five fields from the job `jobId`; false when there is no such job.
    bool fill(const QString& jobId);

public Q_SLOTS:
    void SpeedButton5Click();

private:
    QLineEdit* field(QGridLayout* grid, const char* name, const QString& label, int row, int column);

    AppContext& m_ctx;
    QLineEdit* m_accountName;
    QLineEdit* m_accountMobile;
    QLineEdit* m_accountPhone;
    QLineEdit* m_customerName;
    QLineEdit* m_customerPhone;
};

// The card details as the SMS carries them: number, "-", holder.
QString cardDetailsText(const QString& cardNumber, const QString& cardHolder);

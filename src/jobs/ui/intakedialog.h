#pragma once

#include "jobs/ui/jobdialog.h"

struct Job;
class DigitEdit;
class NameList;
class PersianEdit;

// Receives a device as a new job, or edits the intake data of the selected
// job, as EditMode says.
class IntakeDialog : public JobDialog
{
    Q_OBJECT
public:
    explicit IntakeDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Both throw DbError when the proposal or the account names cannot be read.
    void prepareNew();
    void prepareEdit(const Job& job);

public Q_SLOTS:
    void save() override;

private:
    void reset(const QString& caption, const QString& saveCaption);
    bool lookUpEarlierJob();
    bool lookUpCustomerByPhone();
    // A new job's device label, when the settings want it printed at once.
    void printLabel();
    // After a new job's SMS question: its ticket for the customer, if the user wants one.
    void offerTicket();

    DigitEdit* m_code;
    QString m_proposedCode;
    DigitEdit* m_oldCode;
    PersianEdit* m_device;
    NameList* m_account;
    DigitEdit* m_phone;
    PersianEdit* m_customer;
};

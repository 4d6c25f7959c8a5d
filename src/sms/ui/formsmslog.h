#pragma once

#include "sms/inbox.h"
#include "sms/outbox.h"

#include <QDialog>

struct AppContext;
class PickList;
class QTabWidget;
class QTableView;
class ValueRows;
class SolarDatePicker;

// The SMS log: every text the program decided to send with what became of
// it, filtered by state and by date, with resend and delete; and on a page of
// its own every text customers sent, with its sender, job and outcome.
class FormSmsLog : public QDialog
{
    Q_OBJECT
public:
    FormSmsLog(AppContext& ctx, QWidget* parent = nullptr);

    // Lists the texts the filter fields choose.
    void ViewSms();
    // Lists the texts customers sent, with what became of each.
    void ViewInbox();
    void resendCurrent();
    void deleteCurrent();

private:
    SmsFilter filter() const;
    std::optional<qint64> currentId() const;

    AppContext& m_ctx;
    PickList* m_state;
    SolarDatePicker* m_from;
    SolarDatePicker* m_to;
    QTabWidget* m_pages;
    QTableView* m_grid;
    QTableView* m_inbox;
    ValueRows* m_sent;
    ValueRows* m_received;
    // The texts on the sent page, in grid order.
    QList<SmsRecord> m_records;
};

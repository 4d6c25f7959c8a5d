#pragma once

#include <QString>

struct AppContext;
class QWidget;

// The text and number of a job's SMS, and the two orders in which the job
// dialogs open the modem, ask the user and send.
enum class JobStep { Intake, Repair, Return, Delivery };

// The step's second line of the notification ("دریافت گردید", "تعمیر شد", ...).
QString stepLine(JobStep step);
// Three lines joined by CR LF: "دستگاه شما با شماره:" + code, the step line, the shop name.
QString notificationText(const QString& jobCode, JobStep step, const QString& shopName);
// The account customer's phone1 when the job has one (empty when no such customer),
// else the job's own phone; trimmed. Only an 11-character number is ever texted.
QString notificationNumber(AppContext& ctx);

// The question before a text goes; without a modem in the settings it says
// that the text will wait in the outbox.
QString notifyQuestion(bool modemSet);

// Intake order: number first (no question unless it qualifies), text, open, ask, send.
void notifyIntake(AppContext& ctx);
// Later-step order: open, ask, show the waiting caption on `dialog`, number, send.
void notifyLaterStep(AppContext& ctx, JobStep step, QWidget* dialog);

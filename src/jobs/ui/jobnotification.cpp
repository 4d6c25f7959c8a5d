/*
 * Composes the SMS about a job step, picks its number and asks the user before sending it through
 * the modem. Both notify functions read the job from the shared state, so its id, code, account
 * name and phone must be set before the call. At intake the number is settled before the modem is
 * opened; at a later step it is looked up only after the user has said yes. Neither function
 * closes the modem, which in the job dialogs is left to JobDialog::done.
 */
#include "jobs/ui/jobnotification.h"

#include "app/appcontext.h"
#include "app/gsm.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/database.h"
#include "data/searchsql.h"
#include "data/shopsettings.h"
#include "data/sql.h"

#include <QWidget>

namespace {

const int mobileNumberLength = 11;

// Without a modem in the settings a text only waits in the outbox, so Enter declines it.
bool askToNotify(AppContext& ctx)
{
    // Keeps this value when the settings cannot be read, so the user then gets the plain question
    // with Yes as the default answer.
    bool modemSet = true;
    try {
        const std::optional<ShopSettings> settings = loadShopSettings(ctx.db.handle());
        // Missing settings and an empty port both count as no modem.
        modemSet = settings && !settings->port.isEmpty();
    } catch (const DbError& error) {
        qWarning("sms settings unreadable: %s", error.what());
    }
    return ctx.messages.ask(notifyQuestion(modemSet), Messages::Icon::Question,
                            modemSet ? Messages::Answer::Yes : Messages::Answer::No);
}

// The number, or empty when the job's number does not qualify. A number that
// cannot be read is reported, since the user would otherwise wait for an SMS
// that never goes.
QString qualifyingNumber(AppContext& ctx)
{
    QString number;
    if (!guarded(ctx.messages, QStringLiteral("شماره مشتری از بانک اطلاعات خوانده نشد؛ پیامک ارسال نشد"),
                 [&] { number = notificationNumber(ctx); }))
        return QString();
    // Only the length is tested: 11 characters pass, while 10 or 12 give an empty result and no
    // SMS.
    return number.size() == mobileNumberLength ? number : QString();
}

QString stepKey(JobStep step)
{
    switch (step) {
    case JobStep::Intake:
        return SmsStep::intake;
    case JobStep::Repair:
        return SmsStep::repair;
    case JobStep::Return:
        return SmsStep::unrepairable;
    case JobStep::Delivery:
        return SmsStep::delivery;
    }
    // Reached only by a value without a case. With no default label in the switch, a compiler can
    // warn about a step added to the enum but not here.
    return QString();
}

SmsSubject subjectOf(const AppContext& ctx, JobStep step)
{
    return SmsSubject{ctx.state.SelectedId, ctx.state.SelectedJobCode, stepKey(step)};
}

} // namespace

QString notifyQuestion(bool modemSet)
{
    const QString question = QStringLiteral("آیا میخواهید به مشتری اطلاع رسانی شود؟");
    if (modemSet)
        return question;
    return question + QStringLiteral("\nمودمی در تنظیمات تعیین نشده است؛ پیامک در صف ارسال می ماند تا مودم "
                                     "تنظیم شود.");
}

QString stepLine(JobStep step)
{
    switch (step) {
    case JobStep::Intake:
        return QStringLiteral("دریافت گردید");
    case JobStep::Repair:
        return QStringLiteral("تعمیر شد");
    case JobStep::Return:
        return QStringLiteral("قابل تعمیر نمی باشد");
    case JobStep::Delivery:
        return QStringLiteral("تحویل داده شد");
    }
    return QString();
}

QString notificationText(const QString& jobCode, JobStep step, const QString& shopName)
{
    const QString lineBreak = QStringLiteral("\r\n");
    return QStringLiteral("دستگاه شما با شماره:") + jobCode + lineBreak + stepLine(step) + lineBreak +
           shopName;
}

// A job with an account never falls back to its own phone: when the account is not found the
// result is empty and no SMS goes. The job's phone counts only when the account name is blank.
QString notificationNumber(AppContext& ctx)
{
    const QString accountName = ctx.state.SelectedAccountName.trimmed();
    if (accountName.isEmpty())
        return ctx.state.SelectedPhone.trimmed();
    // Found however the name was spelled; the exact spelling first.
    QSqlQuery account = selectBySpelling(ctx.db.handle(), QStringLiteral("TableTamirkar"),
                                         QStringLiteral("name"), accountName);
    return account.next() ? columnText(account, QStringLiteral("phone1")) : QString();
}

void notifyIntake(AppContext& ctx)
{
    const QString number = qualifyingNumber(ctx);
    if (number.isEmpty())
        return;
    // Composed before the modem is opened, so it carries the shop name held until now.
    const QString text = notificationText(ctx.state.SelectedJobCode, JobStep::Intake, ctx.state.ShopName);
    // From here on the modem is open even if the user answers no.
    ctx.gsm.open_gsm();
    if (askToNotify(ctx))
        ctx.gsm.send_sms_gsm(number, text, subjectOf(ctx, JobStep::Intake));
}

void notifyLaterStep(AppContext& ctx, JobStep step, QWidget* dialog)
{
    ctx.gsm.open_gsm();
    if (!askToNotify(ctx))
        return;
    // Set before the lookup and the send, so the caption is in place while they run. A null dialog
    // is allowed and just skips it.
    if (dialog)
        dialog->setWindowTitle(sentences::kPleaseWait);
    const QString number = qualifyingNumber(ctx);
    if (number.isEmpty())
        return;
    ctx.gsm.send_sms_gsm(number, notificationText(ctx.state.SelectedJobCode, step, ctx.state.ShopName),
                         subjectOf(ctx, step));
}

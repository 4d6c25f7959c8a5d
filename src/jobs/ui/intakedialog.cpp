/*
 * Fills the intake form for a new job or an existing one, checks and stores what was typed, then
 * runs the follow-ups of a saved job. The opener sets EditMode and calls prepareNew or prepareEdit
 * before running the dialog, because save reads EditMode to choose between creating and updating.
 * Actions on the old code and phone fields fill other fields from the database. A successful save
 * writes the job's code, account name and phone to the shared state first, since the notification
 * reads them from there.
 */
#include "jobs/ui/intakedialog.h"

#include "data/shopsettings.h"
#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "app/screens.h"
#include "core/sentences.h"
#include "data/database.h"
#include "jobs/fieldnames.h"
#include "jobs/intakeservice.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/jobsrepository.h"
#include "jobs/ui/jobnotification.h"

#include <QPushButton>

IntakeDialog::IntakeDialog(AppContext& ctx, QWidget* parent)
    : JobDialog(ctx, QStringLiteral("FormAddTT"), QStringLiteral("تعمیرات"), parent),
      m_code(named(new DigitEdit(this), "Edit1")), m_oldCode(named(new DigitEdit(this), "Edit5")),
      m_device(named(new PersianEdit(this), "Edit2")), m_account(named(new NameList(this), "ComboBox1")),
      m_phone(named(new DigitEdit(this), "Edit4")), m_customer(named(new PersianEdit(this), "Edit3"))
{
    // The same length that jobnotification.cpp requires of a number before it texts it.
    m_phone->setMaxLength(11);
    addField(0, 0, QStringLiteral("کد:"), m_code);
    addField(0, 1, QStringLiteral("کد قبلی:"), m_oldCode);
    addField(1, 0, QStringLiteral("نام دستگاه:"), m_device);
    addField(1, 1, QStringLiteral("نام تعمیرکار:"), m_account);
    addField(2, 0, QStringLiteral("تلفن تماس:"), m_phone);
    addField(2, 1, QStringLiteral("نام مشتری:"), m_customer);
    addField(3, 1, QStringLiteral("تاریخ دریافت:"), m_date);
    addDescription(4, QStringLiteral("شرح خرابی:"));
    setFixedWidth(620);

    EnterOrder* order = setEnterOrder({m_code, m_oldCode, m_device, m_account, m_phone, m_customer, m_date});
    order->setAction(m_oldCode, [this] { return lookUpEarlierJob(); });
    order->setAction(m_phone, [this] { return lookUpCustomerByPhone(); });
    // The focus starts one field past the code, which prepareNew or prepareEdit has already
    // filled.
    setFirstField(m_oldCode);
}

// Empties every field but the date, which both callers set themselves, and reloads the account
// names. That read can throw a DbError, which is left to the opener's guard.
void IntakeDialog::reset(const QString& caption, const QString& saveCaption)
{
    setWindowTitle(caption);
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_code), static_cast<QLineEdit*>(m_oldCode),
                             static_cast<QLineEdit*>(m_device), static_cast<QLineEdit*>(m_phone),
                             static_cast<QLineEdit*>(m_customer)})
        field->clear();
    m_description->clear();
    saveButton()->setText(saveCaption);
    m_account->clear();
    m_account->addItems(JobsRepository(m_ctx.db.handle()).accountNames());
    // A combo box makes the first item added to an empty list its current one, so without this
    // line a new job would start with that account's name.
    m_account->setEditText(QString());
}

void IntakeDialog::prepareNew()
{
    reset(QStringLiteral("افزودن دستگاه جدید"), QStringLiteral("ذخیره"));
    // save hands this to the service beside the typed code; prepareEdit clears it, since an edited
    // job has no proposal.
    m_proposedCode = QString::number(JobsRepository(m_ctx.db.handle()).proposedCode());
    m_code->setText(m_proposedCode);
    m_date->setText(m_ctx.state.TodaySolarDate);
}

void IntakeDialog::prepareEdit(const Job& job)
{
    reset(QStringLiteral("اصلاح اطلاعات"), QStringLiteral("اصلاح"));
    m_proposedCode.clear();
    m_code->setText(job.code);
    m_oldCode->setText(job.oldCode);
    m_device->setText(job.deviceName);
    m_customer->setText(job.customer);
    m_phone->setText(job.phone);
    m_account->setEditText(job.accountName);
    m_date->setText(job.dateReceived);
    m_description->setPlainText(job.faultDescription);
}

// Copies device, customer, phone and account from the job that has the old code; the new code, the
// date and the fault description stay as they are. An unknown code changes nothing, and the result
// is true even after a failed read.
bool IntakeDialog::lookUpEarlierJob()
{
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        if (const auto earlier = JobsRepository(m_ctx.db.handle()).jobByCode(m_oldCode->text())) {
            m_device->setText(earlier->deviceName);
            m_customer->setText(earlier->customer);
            m_phone->setText(earlier->phone);
            m_account->setEditText(earlier->accountName);
        }
    });
    return true;
}

bool IntakeDialog::lookUpCustomerByPhone()
{
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        // Takes whatever the query returns, replacing a name already typed; only a failed read
        // leaves the field alone.
        m_customer->setText(JobsRepository(m_ctx.db.handle()).customerByPhone(m_phone->text()));
    });
    return true;
}

void IntakeDialog::offerTicket()
{
    if (m_ctx.state.EditMode == 1 &&
        m_ctx.messages.ask(QStringLiteral("آیا میخواهید رسید پذیرش دستگاه چاپ شود؟"),
                           Messages::Icon::Information))
        m_ctx.screens.open(QStringLiteral("IntakeTicket"), m_ctx, this);
}

void IntakeDialog::printLabel()
{
    if (m_ctx.state.EditMode != 1)
        return;
    // Stays false when the settings cannot be read, so a failed read ends with the message and no
    // label.
    bool wanted = false;
    guarded(m_ctx.messages, sentences::kReadFailed,
            [this, &wanted] { wanted = loadLabelSettings(m_ctx.db.handle()).afterIntake; });
    if (!wanted)
        return;
    // The label screen works on a list of ids; here it holds just the job in SelectedId, which
    // save has set before.
    m_ctx.state.SelectedJobIds = QStringList{m_ctx.state.SelectedId};
    m_ctx.screens.open(QStringLiteral("DeviceLabels"), m_ctx, this);
}

void IntakeDialog::save()
{
    const IntakeInput input{
        m_code->text(),  m_oldCode->text(),  m_device->text(), m_account->currentText(),
        m_phone->text(), m_customer->text(), m_date->text(),   m_description->toPlainText(),
        m_proposedCode};
    const IntakeService service(m_ctx.db.handle());
    SharedState& state = m_ctx.state;
    const bool isNew = state.EditMode == 1;
    IntakeSaved saved;
    // The check comes first, and the write is tried only when nothing is refused. Either failure
    // returns here with the dialog still open, the typed values kept and the shared state
    // unchanged.
    if (refused(service.check(input)) || !guarded(m_ctx.messages, sentences::kSaveFailed, [&] {
            if (isNew)
                saved = service.create(input);
            else
                service.update(state.SelectedId, input);
        }))
        return;
    // A new job is the one worked on now: its ticket is printed from here.
    if (isNew)
        state.SelectedId = saved.id;
    if (saved.codeMoved)
        m_ctx.messages.show(jobmsg::kCodeTakenMeanwhile.arg(input.code.trimmed()).arg(saved.code));
    // The stored code can differ from the typed one: if 120 was typed and the service saved 121
    // with codeMoved set, the state gets 121, and the SMS names that code.
    state.SelectedJobCode = saved.codeMoved ? QString::number(saved.code) : input.code.trimmed();
    state.SelectedAccountName = input.accountName.trimmed();
    state.SelectedPhone = input.phone.trimmed();
    setWindowTitle(sentences::kPleaseWait);
    notifyIntake(m_ctx);
    printLabel();
    offerTicket();
    // Comes after the follow-ups because accepting runs done, which closes the modem link that
    // notifyIntake may have opened.
    accept();
}

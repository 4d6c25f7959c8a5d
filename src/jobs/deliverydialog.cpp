/*
 * Takes the amount received, the date and a note when a device is handed over, and has
 * DeliveryService check and store them. prepare() fills the fields from the job and from the
 * shared state, and save() builds its input from the fields and that same state, so the state must
 * still describe the same job when the user saves.
 */
#include "jobs/deliverydialog.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "data/database.h"
#include "jobs/deliveryservice.h"
#include "jobs/fieldnames.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/sms/jobnotification.h"

#include <QPushButton>

namespace {
const QString kCaption = QStringLiteral("تحویل دستگاه");
}

// "Edit1" and "SolarDatePicker1" are also the names DeliveryService::check puts into its refusals;
// change them in both places.
DeliveryDialog::DeliveryDialog(AppContext& ctx, QWidget* parent)
    : JobDialog(ctx, QStringLiteral("FormTahvil"), kCaption, parent),
      m_amount(named(new MoneyEdit(this), "Edit1")), m_date(named(new SolarDatePicker(this), "SolarDatePicker1")),
      m_note(named(new DescriptionEdit(this), "RichEdit1"))
{
    addField(0, 0, QStringLiteral("مبلغ دریافتی:"), m_amount, QStringLiteral("تومان"));
    addField(0, 1, QStringLiteral("تاریخ تحویل:"), m_date);
    addWide(1, QStringLiteral("شرح تحویل:"), m_note);
    m_note->setMinimumHeight(110);
    setFixedWidth(620);

    auto* order = new EnterOrder({m_amount, m_date}, saveButton(), this);
    order->setTarget(m_date, m_note);
    // Goes through the button, so a save asked for in the note takes the same path as a click.
    connect(m_note, &DescriptionEdit::saveRequested, saveButton(), &QPushButton::click);
}

void DeliveryDialog::prepare(const Job& job)
{
    setWindowTitle(kCaption);
    m_date->setText(job.dateDelivered.isEmpty() ? m_ctx.state.TodaySolarDate : job.dateDelivered);
    m_note->setPlainText(job.deliveryDescription);
    // A job with payments opens showing what was paid; one without opens empty.
    const qint64 paid = m_ctx.state.JobPaidSum;
    // A paid sum of 250000 shows as "250000"; 0 leaves the field empty, and an empty amount books
    // no payment.
    m_amount->setText(paid != 0 ? QString::number(paid) : QString());
}

void DeliveryDialog::showEvent(QShowEvent* event)
{
    JobDialog::showEvent(event);
    // Set after the base class has handled the event, so the focus ends up here.
    m_amount->setFocus();
}

void DeliveryDialog::save()
{
    const SharedState& state = m_ctx.state;
    const DeliveredJob job{state.SelectedId, state.SelectedAccountId, state.JobPrice, state.JobPaidSum};
    const DeliveryInput input{m_amount->text(), m_date->text(), m_note->toPlainText()};
    const DeliveryService service(m_ctx.db.handle());
    // The check runs first, and a refusal there skips the write and leaves the dialog open.
    if (refused(service.check(job, input)) || !written([&] { service.save(job, input); }))
        return;
    if (DeliveryService::belongsInPayments(job, input))
        m_ctx.messages.show(jobmsg::kUsePayments, Messages::Icon::Information);
    notifyLaterStep(m_ctx, JobStep::Delivery, this);
    accept();
}

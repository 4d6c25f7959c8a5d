#include "jobs/ui/deliverydialog.h"

#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/digits.h"
#include "core/money.h"
#include "core/sentences.h"
#include "data/database.h"
#include "jobs/deliveryservice.h"
#include "jobs/fieldnames.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/ui/jobnotification.h"

#include <QLabel>

namespace {
const QString kCaption = QStringLiteral("تحویل دستگاه");
}

DeliveryDialog::DeliveryDialog(AppContext& ctx, QWidget* parent)
    : JobDialog(ctx, QStringLiteral("FormTahvil"), kCaption, parent),
      m_amount(named(new MoneyEdit(this), "Edit1")), m_paid(addNote(1, "PaidLine"))
{
    addField(0, 0, QStringLiteral("مبلغ دریافتی:"), m_amount, QStringLiteral("تومان"));
    addField(0, 1, QStringLiteral("تاریخ تحویل:"), m_date);
    addDescription(2, QStringLiteral("شرح تحویل:"));
    setFixedWidth(620);
    setEnterOrder({m_amount, m_date});
    setFirstField(m_amount);
}

void DeliveryDialog::prepare(const Job& job)
{
    setWindowTitle(kCaption);
    openOn(job.dateDelivered, job.deliveryDescription);
    // A job with payments opens showing what was paid, and says before the save that the
    // delivery books no money for it; one without opens empty, to take the money at the counter.
    const qint64 paid = m_ctx.state.JobPaidSum;
    m_amount->setText(paid != 0 ? QString::number(paid) : QString());
    m_amount->setReadOnly(paid != 0);
    m_paid->setVisible(paid != 0);
    m_paid->setText(
        shownDigits(QStringLiteral("پرداخت شده: %1 تومان     مانده: %2 تومان\n%3")
                        .arg(money::textOrZero(paid), money::textOrZero(m_ctx.state.JobPrice - paid),
                             jobmsg::kPaymentsElsewhere),
                    m_ctx.state.Digits));
}

void DeliveryDialog::save()
{
    const SharedState& state = m_ctx.state;
    DeliveredJob job{state.SelectedId, state.SelectedAccountId, state.JobPrice, state.JobPaidSum};
    const DeliveryInput input{m_amount->text(), m_date->text(), m_description->toPlainText()};
    const DeliveryService service(m_ctx.db.handle());
    std::optional<Refusal> refusal;
    if (refused(service.check(job, input)) ||
        !guarded(m_ctx.messages, sentences::kSaveFailed, [&] { refusal = service.save(job, input); }) ||
        refused(refusal))
        return;
    notifyLaterStep(m_ctx, JobStep::Delivery, this);
    accept();
}

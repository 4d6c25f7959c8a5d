#include "jobs/ui/returndialog.h"

#include "accounts/payments.h"
#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/screenfailure.h"
#include "app/screens.h"
#include "core/sentences.h"
#include "data/database.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/returnservice.h"
#include "jobs/ui/jobnotification.h"

namespace {
const QString kCaption = QStringLiteral("عدم تعمیر دستگاه");
}

ReturnDialog::ReturnDialog(AppContext& ctx, QWidget* parent)
    : JobDialog(ctx, QStringLiteral("FormDescr_bargasht"), kCaption, parent)
{
    addField(0, 1, QStringLiteral("تاریخ عدم تعمیر:"), m_date);
    addDescription(1, QStringLiteral("شرح:"));
    setFixedWidth(560);
    setEnterOrder({m_date});
    setFirstField(m_date);
}

void ReturnDialog::prepare(const Job& job)
{
    setWindowTitle(kCaption);
    openOn(job.dateReturned, job.returnDescription);
}

void ReturnDialog::save()
{
    const ReturnInput input{m_date->text(), m_description->toPlainText()};
    const ReturnService service(m_ctx.db.handle());
    if (refused(service.check(input)))
        return;
    // Whatever the user does with the offer, the return goes on; the chosen
    // transfer is only booked by the return's own save.
    m_ctx.state.WalletTransferSum = 0;
    // Discounts were never money: a job paid only by discount has nothing to transfer.
    qint64 refundable = 0;
    if (!guarded(m_ctx.messages, sentences::kReadFailed, [&] {
            refundable = payments::Ledger(m_ctx.db.handle()).refundableSum(m_ctx.state.SelectedId);
        }))
        return;
    if (refundable > 0)
        m_ctx.screens.open(QStringLiteral("FormResultprice"), m_ctx, this);
    const WalletCredit credit{m_ctx.state.SelectedAccountId, m_ctx.state.WalletTransferSum};
    if (!guarded(m_ctx.messages, sentences::kSaveFailed,
                 [&] { service.save(m_ctx.state.SelectedId, input, credit); }))
        return;
    notifyLaterStep(m_ctx, JobStep::Return, this);
    accept();
}

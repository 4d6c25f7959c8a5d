/*
 * Lays out the repair form on top of JobDialog, fills it from a job and stores it through
 * RepairService. Call prepare before showing the dialog, as the constructor only places the
 * fields. The save goes to the state's SelectedId, not to the job given to prepare, so both must
 * mean the same job.
 */
#include "jobs/ui/repairdialog.h"

#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/database.h"
#include "jobs/fieldnames.h"
#include "jobs/job.h"
#include "jobs/repairservice.h"
#include "jobs/ui/jobnotification.h"

namespace {
const QString kCaption = QStringLiteral("تعمیر دستگاه");
}

RepairDialog::RepairDialog(AppContext& ctx, QWidget* parent)
    : JobDialog(ctx, QStringLiteral("FormDescr_tamir"), kCaption, parent),
      m_fee(named(new MoneyEdit(this), "Edit1")), m_cost(named(new MoneyEdit(this), "Edit2"))
{
    addField(0, 0, QStringLiteral("دستمزد تعمیر"), m_fee, QStringLiteral("تومان"));
    addField(0, 1, QStringLiteral("تاریخ تعمیر:"), m_date);
    addField(1, 1, QStringLiteral("هزینه تعمیر(تومان):"), m_cost);
    addDescription(2, QStringLiteral("شرح تعمیر:"));
    setFixedWidth(620);
    setEnterOrder({m_fee, m_date, m_cost});
    setFirstField(m_fee);
}

void RepairDialog::prepare(const Job& job)
{
    setWindowTitle(kCaption);
    m_fee->setText(job.price);
    m_cost->setText(job.cost);
    openOn(job.dateRepaired, job.repairDescription);
}

void RepairDialog::save()
{
    const RepairInput input{m_fee->text(), m_cost->text(), m_date->text(), m_description->toPlainText()};
    const RepairService service(m_ctx.db.handle());
    // The check runs first, so refused input never reaches the write. After a refusal or a failed
    // save the dialog is not accepted.
    if (refused(service.check(input)) || !guarded(m_ctx.messages, sentences::kSaveFailed,
                                                  [&] { service.save(m_ctx.state.SelectedId, input); }))
        return;
    // Reached only once the repair is stored.
    notifyLaterStep(m_ctx, JobStep::Repair, this);
    accept();
}

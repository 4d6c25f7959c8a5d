#include "jobs/returndialog.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/screens.h"
#include "data/database.h"
#include "jobs/fieldnames.h"
#include "jobs/job.h"
#include "jobs/returnservice.h"
#include "jobs/sms/jobnotification.h"

#include <QPushButton>

namespace {
const QString kCaption = QStringLiteral("عدم تعمیر دستگاه");
}

ReturnDialog::ReturnDialog(AppContext& ctx, QWidget* parent)
    : JobDialog(ctx, QStringLiteral("FormDescr_bargasht"), kCaption, parent),
      m_date(named(new SolarDatePicker(this), "SolarDatePicker1")),
      m_reason(named(new DescriptionEdit(this), "RichEdit1"))
{
    addField(0, 1, QStringLiteral("تاریخ عدم تعمیر:"), m_date);
    addWide(1, QStringLiteral("شرح:"), m_reason);
    m_reason->setMinimumHeight(110);
    setFixedWidth(560);

    auto* order = new EnterOrder({m_date}, saveButton(), this);
    order->setTarget(m_date, m_reason);
    connect(m_reason, &DescriptionEdit::saveRequested, saveButton(), &QPushButton::click);
}

void ReturnDialog::prepare(const Job& job)
{
    setWindowTitle(kCaption);
    m_date->setText(job.dateReturned.isEmpty() ? m_ctx.state.TodaySolarDate : job.dateReturned);
    m_reason->setPlainText(job.returnDescription);
}

void ReturnDialog::showEvent(QShowEvent* event)
{
    JobDialog::showEvent(event);
    m_date->setFocus();
}

void ReturnDialog::save()
{
    const ReturnInput input{m_date->text(), m_reason->toPlainText()};
    const ReturnService service(m_ctx.db.handle());
    if (refused(service.check(input)))
        return;
    // Whatever the user does with the offer, the return goes on.
    if (m_ctx.state.JobPaidSum > 0)
        m_ctx.screens.open(QStringLiteral("FormResultprice"), m_ctx, this);
    if (!written([&] { service.save(m_ctx.state.SelectedId, input); }))
        return;
    notifyLaterStep(m_ctx, JobStep::Return, this);
    accept();
}

#include "reports/ui/formsandogh.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "app/today.h"
#include "core/sentences.h"
#include "core/clock.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/cash/cashreport.h"
#include "reports/reportkeys.h"
#include "reports/ui/reportpreview.h"
#include "reports/work/workreport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

FormSandogh::FormSandogh(AppContext& ctx, report::Preview& preview, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_preview(preview), m_from(new SolarDatePicker(this)),
      m_to(new SolarDatePicker(this))
{
    setObjectName(QStringLiteral("FormSandogh"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("گزارش صندوق"));
    m_from->setObjectName(QStringLiteral("SolarDatePicker1"));
    m_to->setObjectName(QStringLiteral("SolarDatePicker2"));
    auto* show = new QPushButton(QStringLiteral("نمایش"), this);
    show->setObjectName(QStringLiteral("SpeedButton5"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton6"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("از تاریخ:"), m_from);
    form->addRow(QStringLiteral("تا تاریخ:"), m_to);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedWidth(340);

    new EnterOrder({m_from, m_to}, show, this);
    connect(show, &QPushButton::clicked, this, &FormSandogh::showReport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FormSandogh::prepare()
{
    refreshToday(m_ctx);
    m_from->setText(m_ctx.state.TodaySolarDate);
    m_to->setText(m_ctx.state.TodaySolarDate);
    m_from->setFocus();
}

void FormSandogh::showReport()
{
    if (!m_from->hasValidDate() || !m_to->hasValidDate()) {
        m_ctx.messages.show(workreport::rangeProblem(QString(), QString()));
        return;
    }
    const QString problem = workreport::rangeProblem(dateKeyText(m_from->text()), dateKeyText(m_to->text()));
    if (!problem.isEmpty()) {
        m_ctx.messages.show(problem);
        return;
    }
    cashreport::CashUp cashUp;
    try {
        cashUp = cashreport::read(m_ctx.db.handle(), m_from->text(), m_to->text());
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, sentences::kReportReadFailed, error);
        return;
    }
    report::Document document = cashreport::document(cashUp, m_ctx.state.ShopName);
    document.printedOn = solar::text(m_ctx.clock.today());
    document.digits = m_ctx.state.Digits;
    m_preview.show(document, 94, this);
}

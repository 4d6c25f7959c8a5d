/*
 * Takes an amount and a date and books them as a payment through payments::Ledger. The caller runs
 * prepare to fill both fields before showing the dialog; save then closes it only when the payment
 * was booked, and otherwise leaves it open with the typed values.
 */
#include "accounts/formaddprice.h"

#include "accounts/payments.h"
#include "accounts/screenparts.h"
#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/today.h"
#include "data/database.h"

#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

FormAddPrice::FormAddPrice(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_amount(new MoneyEdit(this)), m_date(new SolarDatePicker(this)),
      m_save(speedButton(this, "SpeedButton5", QStringLiteral("ذخیره")))
{
    frame(*this, "FormAddPrice", QString(), TitleButtons::None);
    ignoreEscape(*this);
    m_amount->setObjectName(QStringLiteral("Edit1"));
    m_date->setObjectName(QStringLiteral("SolarDatePicker1"));
    QToolButton* cancel = speedButton(this, "SpeedButton6", QStringLiteral("انصراف"));

    auto* fields = new QGridLayout;
    fields->addWidget(label(this, "Label1", QStringLiteral("مبلغ دریافتی:")), 0, 0);
    fields->addWidget(m_amount, 0, 1);
    fields->addWidget(label(this, "Label2", QStringLiteral("تومان")), 0, 2);
    fields->addWidget(label(this, "Label3", QStringLiteral("تاریخ دریافت:")), 1, 0);
    fields->addWidget(m_date, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonrow::saveCancel(this, m_save, cancel));
    setFixedSize(360, 150);

    new EnterOrder({m_amount, m_date}, m_save, this);
    connect(m_save, &QToolButton::clicked, this, &FormAddPrice::save);
}

void FormAddPrice::prepare(const QString& amount)
{
    m_amount->clear();
    m_amount->setText(amount);
    // Run before the date is read from the state, so a program left open past midnight does not
    // offer yesterday.
    refreshToday(m_ctx);
    m_date->setText(m_ctx.state.TodaySolarDate);
}

void FormAddPrice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as restoring a minimized window; the
    // focus then stays where the user left it.
    if (!event->spontaneous())
        m_amount->setFocus();
}

void FormAddPrice::save()
{
    std::optional<payments::Refusal> refusal;
    const bool written = guarded(m_ctx, [&] {
        refusal = payments::Ledger(m_ctx.db.handle()).add(m_ctx.state, m_amount->text(), m_date->text());
    });
    // A failed step and a refused payment are different ends: false here means the step did not
    // complete, while a refusal comes back with true and is handled below.
    if (!written)
        return;
    if (refusal) {
        m_ctx.messages.show(refusal->message);
        // The cursor goes to the field at fault; any refusal not about the date leads to the
        // amount.
        if (refusal->field == payments::Refusal::Field::Date)
            m_date->setFocus();
        else
            m_amount->setFocus();
        return;
    }
    accept();
}

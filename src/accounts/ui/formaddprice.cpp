/*
 * Shows the entry dialog for one payment and hands what was typed to the ledger. The payments
 * window's choices arrive through the shared state: prepare turns them into titles, labels and a
 * proposed amount, and save combines them with the field texts into a booking. The dialog accepts
 * only once the ledger has booked the row, so prepare has to run before it is shown and a failed
 * save leaves it open.
 */
#include "accounts/ui/formaddprice.h"

#include "accounts/payments.h"
#include "accounts/ui/ledgerstate.h"
#include "accounts/ui/screenparts.h"
#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/input/refused.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "app/today.h"
#include "core/bidi.h"
#include "core/money.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

namespace {

// What the entry is called and asks for, by the kind of payment it books.
struct Wording
{
    QString title;
    QString amount;
    QString date;
};

// Affects the texts only, not what is booked. Received, and any number without a case of its own,
// gets the wording for received money.
Wording wordingFor(int kind)
{
    switch (kind) {
    case payments::Discount:
        return {QStringLiteral("تخفیف به مشتری"), QStringLiteral("مبلغ تخفیف:"),
                QStringLiteral("تاریخ تخفیف:")};
    case payments::FromWallet:
        return {QStringLiteral("پرداخت از کیف پول"), QStringLiteral("مبلغ برداشت از کیف:"),
                QStringLiteral("تاریخ پرداخت:")};
    default:
        return {QStringLiteral("دریافت مبلغ"), QStringLiteral("مبلغ دریافتی:"),
                QStringLiteral("تاریخ دریافت:")};
    }
}

} // namespace

FormAddPrice::FormAddPrice(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_amount(new MoneyEdit(this)), m_date(new SolarDatePicker(this)),
      m_save(speedButton(this, "SpeedButton5", QStringLiteral("ذخیره"))),
      m_amountLabel(label(this, "Label1", QStringLiteral("مبلغ دریافتی:"))),
      m_dateLabel(label(this, "Label3", QStringLiteral("تاریخ دریافت:"))),
      m_about(label(this, "Label4", QString()))
{
    frame(*this, "FormAddPrice", QString(), TitleButtons::None);
    QLabel* closeHint = closeOnlyByButtons(*this);
    // This name and the date picker's are the ones Ledger::add puts in a Refusal to point at the
    // field at fault, so they must change together.
    m_amount->setObjectName(QStringLiteral("Edit1"));
    m_date->setObjectName(QStringLiteral("SolarDatePicker1"));
    QToolButton* cancel = speedButton(this, "SpeedButton6", QStringLiteral("انصراف"));

    auto* fields = new QGridLayout;
    fields->addWidget(m_amountLabel, 0, 0);
    fields->addWidget(m_amount, 0, 1);
    fields->addWidget(label(this, "Label2", QStringLiteral("تومان")), 0, 2);
    fields->addWidget(m_dateLabel, 1, 0);
    fields->addWidget(m_date, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_about);
    layout->addLayout(fields);
    layout->addLayout(buttonrow::saveCancel(this, m_save, cancel));
    layout->addWidget(closeHint);
    // The window follows its layout's size, so it grows or shrinks when prepare shows or hides the
    // wallet text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);

    new EnterOrder({m_amount, m_date}, m_save, this);
    connect(m_save, &QToolButton::clicked, this, &FormAddPrice::save);
}

void FormAddPrice::prepare(const QString& amount)
{
    const SharedState& state = m_ctx.state;
    const Wording wording = wordingFor(state.PaymentKind);
    setWindowTitle(wording.title + QStringLiteral(" — کار ") + state.SelectedJobCode);
    m_amountLabel->setText(wording.amount);
    m_dateLabel->setText(wording.date);
    // The clerk sees whose wallet pays, what it holds and what the job still owes.
    m_about->setVisible(state.PaymentKind == payments::FromWallet);
    // Filled for every kind, though shown only for a wallet payment. With a price of 500 and 200
    // paid, the job still owes 300.
    m_about->setText(bidi::labelled(QStringLiteral("مشتری ثابت: "), state.SelectedAccountName) +
                     QStringLiteral("\nموجودی کیف پول: %1 تومان     مانده کار: %2 تومان")
                         .arg(money::textOrZero(state.AccountWallet),
                              money::textOrZero(state.JobPrice - state.JobPaidSum)));
    m_amount->clear();
    m_amount->setText(amount);
    // Has to come before the next line, which reads the date it refreshes in the shared state.
    refreshToday(m_ctx);
    m_date->setText(m_ctx.state.TodaySolarDate);
}

void FormAddPrice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; the focus then stays where the clerk left it.
    if (!event->spontaneous())
        m_amount->setFocus();
}

void FormAddPrice::save()
{
    // The texts go in unparsed, since Ledger::add checks amount and date itself.
    const payments::Booking booking = ledgerstate::booking(m_ctx.state, m_amount->text(), m_date->text());
    std::optional<Refusal> refusal;
    // The order matters: a database failure ends the test at once, and the refusal is looked at
    // only when the step ran through. Either way the typed values stay for another try.
    if (!guarded(m_ctx.messages, sentences::kSaveFailed,
                 [&] { refusal = payments::Ledger(m_ctx.db.handle()).add(booking); }) ||
        showRefusal(*this, m_ctx.messages, refusal))
        return;
    accept();
}

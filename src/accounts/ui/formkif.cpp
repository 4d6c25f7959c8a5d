/*
 * Takes an amount and books it on a wallet as a raise or a reduction. Both buttons lead to
 * change(), which passes the text of the field and a sign to wallet::raiseOrLower and accepts the
 * dialog only when the outcome is Done. The customer is taken from SelectedId in the shared state,
 * so the opener sets it before the dialog runs; showCustomer() fills in the texts and selects
 * nobody.
 */
#include "accounts/ui/formkif.h"

#include "accounts/ui/screenparts.h"
#include "accounts/wallet.h"
#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/bidi.h"
#include "core/money.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

Formkif::Formkif(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_amount(new MoneyEdit(this)), m_balance(label(this, "Label3", QString()))
{
    frame(*this, "Formkif", QStringLiteral("کیف پول"), TitleButtons::CloseOnly);
    m_amount->setObjectName(QStringLiteral("Edit1"));
    QToolButton* raise =
        speedButton(this, "SpeedButton5", QStringLiteral("افزودن به کیف"), QStringLiteral("raise"),
                    QStringLiteral("مبلغ را به کیف پول اضافه می کند"));
    QToolButton* lower = speedButton(this, "SpeedButton6", QStringLiteral("کسر از کیف"),
                                     QStringLiteral("lower"), QStringLiteral("مبلغ را از کیف پول کم می کند"));

    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(label(this, "Label1", QStringLiteral("مبلغ:")));
    amountRow->addWidget(m_amount);
    amountRow->addWidget(label(this, "Label2", QStringLiteral("تومان")));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(raise);
    buttons->addWidget(lower);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_balance);
    layout->addLayout(amountRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(400);

    connect(raise, &QToolButton::clicked, this, [this] { change(1); });
    connect(lower, &QToolButton::clicked, this, [this] { change(-1); });
}

// The balance is the figure the caller had in hand. It is not read again here, so the label stays
// as it is while the dialog is open.
void Formkif::showCustomer(const QString& name, qint64 balance)
{
    setWindowTitle(QStringLiteral("کیف پول ") + name);
    m_balance->setText(bidi::labelled(QStringLiteral("مشتری ثابت: "), name) +
                       QStringLiteral("     موجودی کیف پول: %1 تومان").arg(money::textOrZero(balance)));
}

void Formkif::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Clearing the field then would lose a half-typed amount.
    if (event->spontaneous())
        return;
    m_amount->clear();
    m_amount->setFocus();
}

void Formkif::change(int sign)
{
    // This starting value cannot pass for a success: when the write fails, guarded() returns false
    // and the method ends before the outcome is tested.
    wallet::Outcome outcome = wallet::Outcome::Done;
    if (!guarded(m_ctx.messages, sentences::kSaveFailed, [&] {
            outcome = wallet::raiseOrLower(m_ctx.db.handle(), m_ctx.state.SelectedId, m_amount->text(), sign);
        }))
        return;
    // A refusal keeps the dialog open with the typed amount in place, so the user can correct it
    // and try again.
    if (outcome != wallet::Outcome::Done) {
        m_ctx.messages.show(wallet::message(outcome));
        return;
    }
    accept();
}

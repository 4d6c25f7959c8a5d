/*
 * Lets the user type an amount and add it to or take it from a customer's wallet. Both buttons
 * lead to change, which differs only in the sign it passes to wallet::raiseOrLower, and the dialog
 * closes only when the wallet reports Done.
 */
#include "accounts/formkif.h"

#include "accounts/screenparts.h"
#include "accounts/wallet.h"
#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "data/database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

using namespace accountsui;

Formkif::Formkif(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_amount(new MoneyEdit(this))
{
    frame(*this, "Formkif", QString(), TitleButtons::CloseOnly);
    m_amount->setObjectName(QStringLiteral("Edit1"));
    QToolButton* raise =
        speedButton(this, "SpeedButton5", QString(), QStringLiteral("raise"), QStringLiteral("افزودن"));
    QToolButton* lower =
        speedButton(this, "SpeedButton6", QString(), QStringLiteral("lower"), QStringLiteral("اصلاح"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label(this, "Label1", QStringLiteral("مبلغ:")));
    layout->addWidget(m_amount);
    layout->addWidget(label(this, "Label2", QStringLiteral("تومان")));
    layout->addWidget(raise);
    layout->addWidget(lower);
    setFixedSize(400, 70);

    connect(raise, &QToolButton::clicked, this, [this] { change(1); });
    connect(lower, &QToolButton::clicked, this, [this] { change(-1); });
}

void Formkif::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a showing by the program empties the field; restoring a minimized window keeps the
    // amount being typed.
    if (event->spontaneous())
        return;
    m_amount->clear();
    m_amount->setFocus();
}

void Formkif::change(int sign)
{
    wallet::Outcome outcome = wallet::Outcome::Done;
    // SelectedId is read at the click, not when the dialog is built, so it must still name the
    // intended customer then. If the step fails, the dialog stays open with its amount.
    if (!guarded(m_ctx, [&] {
            outcome = wallet::raiseOrLower(m_ctx.db.handle(), m_ctx.state.SelectedId, m_amount->text(), sign);
        }))
        return;
    // The wallet can turn the change down without an error; its message is shown and the amount
    // stays for correction.
    if (outcome != wallet::Outcome::Done) {
        m_ctx.messages.show(wallet::message(outcome));
        return;
    }
    accept();
}

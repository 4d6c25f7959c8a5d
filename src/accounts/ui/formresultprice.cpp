/*
 * Asks how much of a job's payments goes to a wallet, has the amount checked and leaves it in the
 * shared state for the caller. The constructor already reads the refundable sum of the job in
 * SelectedId and proposes it in the field, so the job must be selected before the dialog is
 * created. transfer() accepts the dialog when the check says Done or NoAccount.
 */
#include "accounts/ui/formresultprice.h"

#include "accounts/payments.h"
#include "accounts/ui/screenparts.h"
#include "accounts/wallet.h"
#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

FormResultprice::FormResultprice(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_amount(new MoneyEdit(this))
{
    frame(*this, "FormResultprice", QString(), TitleButtons::None);
    QLabel* closeHint = closeOnlyByButtons(*this);
    m_amount->setObjectName(QStringLiteral("Edit1"));
    QLabel* question =
        label(this, "Label1",
              QStringLiteral("آیا میخواهید مبلغی که قبلا دریافت کردید به کیف پول تعمیرکار انتقال دهید؟"));
    QToolButton* transferButton = speedButton(this, "SpeedButton5", QStringLiteral("انتقال به کیف"));
    QToolButton* cancel = speedButton(this, "SpeedButton6", QStringLiteral("انصراف"));

    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(label(this, "Label2", QStringLiteral("مبلغ قابل انتقال:")));
    amountRow->addWidget(m_amount);
    amountRow->addWidget(label(this, "Label3", QStringLiteral("تومان")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(amountRow);
    // F2 transfers, as it saves in every other dialog; Enter in the amount stays unused.
    layout->addLayout(buttonrow::saveCancel(this, transferButton, cancel));
    layout->addWidget(closeHint);
    setFixedSize(480, 170);

    connect(transferButton, &QToolButton::clicked, this, &FormResultprice::transfer);
    // Only money really paid can go into the wallet: discounts are left out.
    qint64 refundable = 0;
    // If the read fails, the sum keeps its 0 and the dialog still opens, with 0 in the field.
    guarded(m_ctx.messages, sentences::kReadFailed,
            [&] { refundable = payments::Ledger(m_ctx.db.handle()).refundableSum(m_ctx.state.SelectedId); });
    // Only a proposal: the user can change it, and transfer() has whatever the field then holds
    // checked.
    m_amount->setText(QString::number(refundable));
}

void FormResultprice::transfer()
{
    wallet::Transfer chosen;
    // When the check itself fails, the method ends with the shared state unchanged and the dialog
    // open.
    if (!guarded(m_ctx.messages, sentences::kReadFailed, [&] {
            chosen = wallet::checkTransfer(m_ctx.db.handle(), m_ctx.state.SelectedId,
                                           m_ctx.state.SelectedAccountId, m_amount->text());
        }))
        return;
    // A refusal or a job without an account keeps the earlier WalletAmountText.
    if (chosen.outcome == wallet::Outcome::Done)
        m_ctx.state.WalletAmountText = QString::number(chosen.balance);
    if (chosen.outcome != wallet::Outcome::Done)
        m_ctx.messages.show(wallet::message(chosen.outcome));
    // A walk-in job has no wallet to credit: once told, the user goes on with the return.
    if (chosen.outcome == wallet::Outcome::Done || chosen.outcome == wallet::Outcome::NoAccount) {
        // The caller gets the number the check returned, not the typed text, so it need not parse
        // the field again.
        m_ctx.state.WalletTransferSum = chosen.amount;
        accept();
    }
}

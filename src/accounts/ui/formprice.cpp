#include "accounts/ui/formprice.h"

#include "accounts/payments.h"
#include "accounts/ui/formaddprice.h"
#include "accounts/ui/ledgerstate.h"
#include "accounts/ui/recordgrid.h"
#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/database.h"
#include "data/jobchangefeed.h"
#include "data/sql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace accountsui;

FormPrice::FormPrice(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_grid(new RecordGrid({{"ddate", QStringLiteral("تاریخ پرداخت")},
                                                          {"kindname", QStringLiteral("نوع پرداخت")},
                                                          {"st_price", QStringLiteral("مبلغ پرداختی")}},
                                                         this)),
      m_discount(speedButton(this, "SpeedButton6", QStringLiteral("تخفیف به مشتری"))),
      m_delete(speedButton(this, "SpeedButton1", QStringLiteral(" حذف پرداختی"))),
      m_balance(label(this, "Label1", QString()))
{
    frame(*this, "FormPrice", QString(), TitleButtons::CloseOnly);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QToolButton* received = speedButton(this, "SpeedButton5", QStringLiteral("پرداختی جدید"));
    QToolButton* fromWallet = speedButton(this, "SpeedButton2", QStringLiteral("پرداخت از کیف"));

    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {received, m_discount, fromWallet, m_delete})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid);
    layout->addWidget(m_balance);
    resize(660, 440);
    // From the list, Tab walks the buttons as they stand, right to left.
    setTabOrder(m_grid, received);
    setTabOrder(received, m_discount);
    setTabOrder(m_discount, fromWallet);
    setTabOrder(fromWallet, m_delete);

    connect(received, &QToolButton::clicked, this, [this] { enter(payments::Received, 1); });
    connect(m_discount, &QToolButton::clicked, this, [this] { enter(payments::Discount, 2); });
    connect(fromWallet, &QToolButton::clicked, this, [this] { enter(payments::FromWallet, 1); });
    connect(m_delete, &QToolButton::clicked, this, &FormPrice::deletePayment);
}

void FormPrice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void FormPrice::activate()
{
    // A "user" may take money but neither grant a discount nor remove a payment.
    const bool mayCorrect = m_ctx.state.CurrentUserType != QLatin1String("user");
    m_discount->setEnabled(mayCorrect);
    m_delete->setEnabled(mayCorrect);
    m_grid->setWidths({220, 170, 220});
    setWindowTitle(payments::windowTitle(m_ctx.state.AccountWallet, m_ctx.state.AccountWalletText));
    ViewP();
    hearOtherCounters();
}

// On a server another counter may book on this job while the window is open.
// Its booking changes the job, which the server announces: the window then
// shows the booking at once, not only when its own entry is refused.
void FormPrice::hearOtherCounters()
{
    disconnect(m_otherCounters);
    try {
        m_otherCounters = hearJobChanges(m_ctx.db, this, [this](qint64 job) {
            if (!isVisible() || QString::number(job) != m_ctx.state.SelectedId.trimmed())
                return;
            ViewP();
            reloadAccount();
        });
    } catch (const DbError& error) {
        // The window still checks every entry against the job as it is now.
        qWarning("payments window does not hear other counters: %s", error.what());
    }
}

void FormPrice::ViewP()
{
    m_grid->setDigits(m_ctx.state.Digits);
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        const payments::Ledger ledger(m_ctx.db.handle());
        m_grid->load(ledger.rows(m_ctx.state.SelectedId));
        m_grid->moveLast();
        ledgerstate::reloadPaidSum(m_ctx.state, ledger);
    });
    m_balance->setText(payments::balanceLine(m_ctx.state.JobPrice, m_ctx.state.JobPaidSum));
}

void FormPrice::reloadAccount()
{
    guarded(m_ctx.messages, sentences::kReadFailed,
            [this] { ledgerstate::reloadWallet(m_ctx.state, payments::Ledger(m_ctx.db.handle())); });
    setWindowTitle(payments::windowTitle(m_ctx.state.AccountWallet, m_ctx.state.AccountWalletText));
}

void FormPrice::enter(int kind, int editMode)
{
    m_ctx.state.EditMode = editMode;
    m_ctx.state.PaymentKind = kind;
    FormAddPrice entry(m_ctx, this);
    // From the wallet: what it can pay of what the job still owes.
    const qint64 fromWallet =
        std::min(m_ctx.state.AccountWallet, m_ctx.state.JobPrice - m_ctx.state.JobPaidSum);
    entry.prepare(kind == payments::FromWallet && fromWallet > 0 ? QString::number(fromWallet) : QString());
    entry.exec();
    // Also after a refusal: another counter's booking may be why, and the list shows it then.
    ViewP();
    if (kind == payments::FromWallet)
        reloadAccount();
}

void FormPrice::deletePayment()
{
    if (m_grid->isEmpty() ||
        !confirmDelete(m_ctx.messages, QStringLiteral("%1 %2 تومان، %3")
                                           .arg(m_grid->current(QStringLiteral("kindname")),
                                                m_grid->current(QStringLiteral("st_price")),
                                                m_grid->current(QStringLiteral("ddate")))))
        return;
    const QString payment = m_grid->current(QStringLiteral("id"));
    guarded(m_ctx.messages, sentences::kSaveFailed, [&] {
        payments::Ledger(m_ctx.db.handle())
            .remove(m_ctx.state.SelectedId, m_ctx.state.SelectedAccountId, payment);
    });
    ViewP();
    reloadAccount();
}

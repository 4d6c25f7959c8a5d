/*
 * Lists the account customers and opens the dialogs that work on them. The grid's current row is
 * the selection: the handlers copy its fields into the shared state or pass them straight to a
 * dialog. ViewTK() reloads the list and puts the cursor on the last row, so the handlers for
 * editing, deleting and changing a wallet note the record number first and restore it afterwards.
 * AccountListFilter applies to the full list and to the search alike.
 */
#include "accounts/ui/formtamirkaran.h"

#include "accounts/accountcustomers.h"
#include "accounts/ui/formaddtk.h"
#include "accounts/ui/formgardesh.h"
#include "accounts/ui/formkif.h"
#include "accounts/ui/formlistkifpool.h"
#include "accounts/ui/recordgrid.h"
#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

// Only a reference to `filterChoice` is kept, so the caller's variable must outlive this window;
// the filter dialog writes into it.
FormTamirkaran::FormTamirkaran(AppContext& ctx, int& filterChoice, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_filterChoice(filterChoice), m_search(new PersianEdit(this)),
      m_grid(new RecordGrid({{"id", QStringLiteral("کد")},
                             {"name", QStringLiteral("نام مشتری")},
                             {"str_amount", QStringLiteral("موجودی کیف پول")}},
                            this))
{
    frame(*this, "FormTamirkaran", QStringLiteral("لیست مشتریان ثابت"), TitleButtons::CloseOnly);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(searchtext::kMaxLength);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QToolButton* add =
        speedButton(this, "SpeedButton5", QString(), QStringLiteral("add"), QStringLiteral("افزودن"));
    QToolButton* edit =
        speedButton(this, "SpeedButton6", QString(), QStringLiteral("edit"), QStringLiteral("اصلاح"));
    QToolButton* remove =
        speedButton(this, "SpeedButton7", QString(), QStringLiteral("delete"), QStringLiteral("حذف"));
    QToolButton* walletButton = speedButton(this, "SpeedButton1", QString(), QStringLiteral("wallet"),
                                            QStringLiteral("افزایش و کاهش کیف پول"));
    QToolButton* filter = speedButton(this, "SpeedButton2", QString(), QStringLiteral("filter"));
    QToolButton* history = speedButton(this, "SpeedButton3", QStringLiteral("گردش کیف پول"), QString(),
                                       QStringLiteral("گردش کیف پول"));

    auto* top = new QHBoxLayout;
    top->addWidget(label(this, "Label1", QStringLiteral("جستجو:")));
    top->addWidget(m_search, 1);
    for (QToolButton* button : {add, edit, remove, walletButton, history, filter})
        top->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    resize(820, 520);

    auto* enter = new EnterOrder({m_search}, nullptr, this);
    enter->setTarget(m_search, m_grid);
    clearsOnEscape(m_search);
    connect(m_search, &QLineEdit::textEdited, this, &FormTamirkaran::search);
    connect(add, &QToolButton::clicked, this, &FormTamirkaran::addCustomer);
    connect(edit, &QToolButton::clicked, this, &FormTamirkaran::editCustomer);
    connect(remove, &QToolButton::clicked, this, &FormTamirkaran::deleteCustomer);
    connect(walletButton, &QToolButton::clicked, this, &FormTamirkaran::changeWallet);
    connect(filter, &QToolButton::clicked, this, &FormTamirkaran::chooseFilter);
    connect(history, &QToolButton::clicked, this, &FormTamirkaran::showHistory);
}

void FormTamirkaran::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Applied at each new showing and not in the constructor, so a window that is shown again
    // follows the rights then in the shared state.
    applyRights(this, m_ctx.state.Rights);
    // ViewTK() lists without a search text, so the field is emptied to match the rows on opening.
    m_search->clear();
    ViewTK();
    m_grid->setWidths({100, 500, 150});
}

void FormTamirkaran::ViewTK()
{
    m_grid->setDigits(m_ctx.state.Digits);
    // A failed read is reported by guarded() and does not end the method: the cursor and focus
    // steps below run either way.
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        m_grid->load(AccountCustomers(m_ctx.db.handle()).list(m_ctx.state.AccountListFilter));
    });
    m_grid->moveLast();
    m_grid->setFocus();
}

// Runs at every edit of the text. The filter is passed along, so the search stays within the
// customers the filter lets through.
void FormTamirkaran::search()
{
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        m_grid->load(
            AccountCustomers(m_ctx.db.handle()).search(m_search->text(), m_ctx.state.AccountListFilter));
    });
}

void FormTamirkaran::addCustomer()
{
    // EditMode is 1 for a new customer and 2 in editCustomer(). Both set it before creating
    // FormAddTK, which works on the same context.
    m_ctx.state.EditMode = 1;
    FormAddTK dialog(m_ctx, this);
    dialog.fill(QString(), QString(), QString());
    dialog.exec();
    // No record number is restored here: the cursor stays on the last row, where ViewTK() shows
    // the newest customer.
    if (dialog.result() == QDialog::Accepted)
        ViewTK();
}

void FormTamirkaran::editCustomer()
{
    if (m_grid->isEmpty())
        return;
    m_ctx.state.EditMode = 2;
    m_ctx.state.SavedRecNo = m_grid->recNo();
    // The id and the name as it was before editing travel in the shared state; fill() passes only
    // the texts for the fields.
    m_ctx.state.SelectedId = m_grid->current(QStringLiteral("id"));
    m_ctx.state.EditedAccountName = m_grid->current(QStringLiteral("name"));
    FormAddTK dialog(m_ctx, this);
    dialog.fill(m_ctx.state.EditedAccountName, m_grid->current(QStringLiteral("phone1")),
                m_grid->current(QStringLiteral("phone2")));
    dialog.exec();
    if (dialog.result() == QDialog::Accepted)
        ViewTK();
    // After a cancel the list was not reloaded, so this sets the record number the cursor already
    // has.
    m_grid->restoreRecNo(m_ctx.state.SavedRecNo);
}

void FormTamirkaran::deleteCustomer()
{
    // The empty test comes first, so without a row the question is not asked and no name is read.
    if (m_grid->isEmpty() || !confirmDelete(m_ctx.messages, QStringLiteral("مشتری ثابت ") +
                                                                m_grid->current(QStringLiteral("name"))))
        return;
    m_ctx.state.SavedRecNo = m_grid->recNo();
    QString refusal;
    guarded(m_ctx.messages, sentences::kSaveFailed, [&] {
        refusal = AccountCustomers(m_ctx.db.handle())
                      .remove(m_grid->current(QStringLiteral("id")), m_grid->current(QStringLiteral("name")));
    });
    // A text means the removal was refused: it is shown and the list stays as it is. If the write
    // failed, the text is still empty, so the list is reloaded just as after a success.
    if (!refusal.isEmpty()) {
        m_ctx.messages.show(refusal);
        return;
    }
    ViewTK();
    m_grid->restoreRecNo(m_ctx.state.SavedRecNo);
}

void FormTamirkaran::changeWallet()
{
    if (m_grid->isEmpty())
        return;
    m_ctx.state.SavedRecNo = m_grid->recNo();
    // Formkif::change() takes the customer from SelectedId, so this must be set before the dialog
    // runs.
    m_ctx.state.SelectedId = m_grid->current(QStringLiteral("id"));
    m_ctx.state.WalletAmountText = m_grid->current(QStringLiteral("amount"));
    Formkif dialog(m_ctx, this);
    // Reads "amount" and not the "str_amount" the grid displays, because toLongLong() needs bare
    // digits: "150000" gives 150000, but "150,000" would give 0.
    dialog.showCustomer(m_grid->current(QStringLiteral("name")),
                        m_grid->current(QStringLiteral("amount")).toLongLong());
    dialog.exec();
    // Reloads whatever the dialog returned, so the wallets are read anew even when it was closed
    // without a change.
    ViewTK();
    m_grid->restoreRecNo(m_ctx.state.SavedRecNo);
}

// The id and name go straight to load(), so the shared state is untouched. The dialog opens only
// if the read succeeded, and no reload follows because viewing the history changes nothing.
void FormTamirkaran::showHistory()
{
    if (m_grid->isEmpty())
        return;
    FormGardesh dialog(m_ctx, this);
    if (dialog.load(m_grid->current(QStringLiteral("id")), m_grid->current(QStringLiteral("name"))))
        dialog.exec();
}

void FormTamirkaran::chooseFilter()
{
    Formlist_kifpool dialog(m_ctx, m_filterChoice, this);
    dialog.exec();
    // apply() has stored AccountListFilter before accepting, so ViewTK() already reads with the
    // new filter. The old record number is not restored, since another filter can give other rows.
    if (dialog.result() == QDialog::Accepted)
        ViewTK();
}

/*
 * Lets the user find a customer by typing and hands the chosen name back through the shared state.
 * Each new showing clears the old pick and the search text and loads the full list; typing then
 * replaces the rows through search(). The button, a double click and a key in the grid end in
 * take(). Both reads ask for AccountCustomers::All, so the balance filter set for the customer
 * list does not narrow this one.
 */
#include "accounts/ui/formlisttamirkaran.h"

#include "accounts/accountcustomers.h"
#include "accounts/ui/recordgrid.h"
#include "accounts/ui/screenparts.h"
#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/screenfailure.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

Formlist_tamirkaran::Formlist_tamirkaran(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_search(new PersianEdit(this)),
      m_grid(new RecordGrid({{"id", QStringLiteral("کد")}, {"name", QStringLiteral("نام مشتری")}}, this))
{
    frame(*this, "Formlist_tamirkaran", QStringLiteral("لیست مشتریان ثابت"), TitleButtons::CloseOnly);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(searchtext::kMaxLength);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QToolButton* takeButton = speedButton(this, "SpeedButton1", QString(), QStringLiteral("pick"));

    auto* top = new QHBoxLayout;
    top->addWidget(label(this, "Label1", QStringLiteral("جستجو:")));
    top->addWidget(m_search, 1);
    top->addWidget(takeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    resize(800, 500);

    auto* enter = new EnterOrder({m_search}, nullptr, this);
    enter->setTarget(m_search, m_grid);
    // Key presses in the grid pass through eventFilter() before the grid can use them itself.
    m_grid->installEventFilter(this);
    clearsOnEscape(m_search);
    // textEdited reports typing but not the clear() in showEvent(), which would otherwise cause a
    // second read on opening.
    connect(m_search, &QLineEdit::textEdited, this, &Formlist_tamirkaran::search);
    connect(takeButton, &QToolButton::clicked, this, &Formlist_tamirkaran::take);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &Formlist_tamirkaran::take);
}

void Formlist_tamirkaran::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_ctx.state.PickedAccountName.clear();
    m_search->clear();
    ViewTK();
    m_grid->setWidths({100, 650});
    // Has to come after ViewTK(), which leaves the focus on the grid.
    m_search->setFocus();
}

void Formlist_tamirkaran::ViewTK()
{
    m_grid->setDigits(m_ctx.state.Digits);
    guarded(m_ctx.messages, sentences::kReadFailed,
            [this] { m_grid->load(AccountCustomers(m_ctx.db.handle()).list(AccountCustomers::All)); });
    m_grid->moveLast();
    m_grid->setFocus();
}

// Sets no focus, unlike ViewTK(), so the user can go on typing while the rows change.
void Formlist_tamirkaran::search()
{
    guarded(m_ctx.messages, sentences::kReadFailed, [this] {
        m_grid->load(AccountCustomers(m_ctx.db.handle()).search(m_search->text(), AccountCustomers::All));
    });
}

void Formlist_tamirkaran::take()
{
    // With no row to take, the dialog stays open and the picked name stays empty.
    if (m_grid->isEmpty())
        return;
    m_ctx.state.PickedAccountName = m_grid->current(QStringLiteral("name"));
    accept();
}

bool Formlist_tamirkaran::eventFilter(QObject* watched, QEvent* event)
{
    // Any key that types a character takes the row, as Enter does.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The text of the key decides: "a" is printable and takes the row, while an arrow key has
        // no text and goes on to the grid.
        if (enter || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            take();
            // Ends the handling here, so the grid does not also start its own keyboard search with
            // the character.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

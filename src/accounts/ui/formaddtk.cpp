/*
 * Edits the name and two phone numbers of an account customer, for a new one or an existing one
 * depending on EditMode in the shared state. The checks belong to AccountCustomers, which answers
 * with a refusal text; an empty text means the save went through. The dialog accepts only then,
 * and otherwise stays open with the typed values.
 */
#include "accounts/ui/formaddtk.h"

#include "accounts/accountcustomers.h"
#include "accounts/ui/screenparts.h"
#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accountsui;

FormAddTK::FormAddTK(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_name(new PersianEdit(this)), m_mobile(new DigitEdit(this)),
      m_phone(new DigitEdit(this))
{
    frame(*this, "FormAddTK", QStringLiteral("مشتری"), TitleButtons::None);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_mobile->setObjectName(QStringLiteral("Edit2"));
    m_phone->setObjectName(QStringLiteral("Edit3"));
    // QLineEdit applies this limit to text set by fill as well as to typing.
    m_mobile->setMaxLength(11);
    m_phone->setMaxLength(11);
    QToolButton* saveButton = speedButton(this, "SpeedButton5", QStringLiteral("ذخیره"));
    QToolButton* cancel = speedButton(this, "SpeedButton6", QStringLiteral("انصراف"));

    auto* fields = new QGridLayout;
    fields->addWidget(label(this, "Label1", QStringLiteral("نام مشتری:")), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(label(this, "Label2", QStringLiteral("شماره موبایل:")), 1, 0);
    fields->addWidget(m_mobile, 1, 1);
    fields->addWidget(label(this, "Label3", QStringLiteral("تلفن تماس:")), 2, 0);
    fields->addWidget(m_phone, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonrow::saveCancel(this, saveButton, cancel));
    setFixedSize(400, 180);

    new EnterOrder({m_name, m_mobile, m_phone}, saveButton, this);
    connect(saveButton, &QToolButton::clicked, this, &FormAddTK::save);
}

// The first number goes to the mobile field and the second to the other phone field, the same
// order save uses to build its Fields.
void FormAddTK::fill(const QString& name, const QString& phone1, const QString& phone2)
{
    m_name->setText(name);
    m_mobile->setText(phone1);
    m_phone->setText(phone2);
}

void FormAddTK::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show made by the program moves the focus; restoring a minimized window keeps it where
    // it was.
    if (!event->spontaneous())
        m_name->setFocus();
}

void FormAddTK::save()
{
    const AccountCustomers::Fields fields{m_name->text(), m_mobile->text(), m_phone->text()};
    const AccountCustomers customers(m_ctx.db.handle());
    QString refusal;
    // Two results come back: the bool tells whether the database step ran, and the captured text
    // whether the customer was refused.
    const bool written = guarded(m_ctx.messages, sentences::kSaveFailed, [&] {
        // Any mode other than 1 edits, so SelectedId and EditedAccountName must be set before the
        // dialog opens.
        refusal = m_ctx.state.EditMode == 1
                      ? customers.add(fields)
                      : customers.edit(m_ctx.state.SelectedId, m_ctx.state.EditedAccountName, fields);
    });
    if (!written)
        return;
    if (!refusal.isEmpty()) {
        m_ctx.messages.show(refusal);
        // A name already taken or missing is typed again; else the missing phone number.
        const bool nameRefused =
            refusal == AccountCustomers::kDuplicate || m_name->text().trimmed().isEmpty();
        // The cast gives both branches the common type QLineEdit*. A name that is filled in and
        // not a duplicate sends the user to the mobile field.
        retype(nameRefused ? static_cast<QLineEdit*>(m_name) : m_mobile);
        return;
    }
    accept();
}

/*
 * Builds the common frame of the job step dialogs: a form grid on top and the save and cancel
 * buttons below it. Subclasses fill the grid through addField, addDescription and addNote after
 * this constructor has created it. A click on save and a save request from the description both
 * end in the subclass's save, while done releases the modem link before the dialog closes.
 */
#include "jobs/ui/jobdialog.h"

#include "app/appcontext.h"
#include "app/gsm.h"
#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/input/refused.h"
#include "app/messages.h"
#include "jobs/fieldnames.h"
#include "jobs/jobmessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

JobDialog::JobDialog(AppContext& ctx, const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_date(named(new SolarDatePicker(this), "SolarDatePicker1")),
      m_description(named(new DescriptionEdit(this), "RichEdit1"))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(12);
    // Keeps a unit such as "تومان" apart from the caption of the next field pair,
    // so the two do not read as one label.
    m_form->setColumnMinimumWidth(2, 64);
    outer->addLayout(m_form);

    m_save = buttonrow::button(this, "SpeedButton5", QStringLiteral("ذخیره"));
    auto* cancel = buttonrow::button(this, "SpeedButton6", QStringLiteral("انصراف"));
    outer->addLayout(buttonrow::saveCancel(this, m_save, cancel, buttonrow::Placement::Centre));

    connect(m_save, &QPushButton::clicked, this, &JobDialog::save);
    // Goes through the button rather than straight to save, so a disabled save button blocks this
    // way of saving too.
    connect(m_description, &DescriptionEdit::saveRequested, m_save, &QPushButton::click);
}

void JobDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without a first field the focus stays where Qt puts it.
    if (m_first)
        m_first->setFocus();
}

EnterOrder* JobDialog::setEnterOrder(const QVector<QWidget*>& fields)
{
    auto* order = new EnterOrder(fields, m_save, this);
    // Needs at least one field, because last() has nothing to return on an empty vector.
    order->setTarget(fields.last(), m_description);
    return order;
}

void JobDialog::openOn(const QString& storedDate, const QString& storedDescription)
{
    m_date->setText(storedDate.isEmpty() ? m_ctx.state.TodaySolarDate : storedDate);
    m_description->setPlainText(storedDescription);
}

void JobDialog::done(int result)
{
    // Both accept and reject arrive here, so no caller has to close the link itself.
    m_ctx.gsm.close_gsm();
    QDialog::done(result);
}

QLabel* JobDialog::addField(int row, int column, const QString& label, QWidget* field, const QString& unit)
{
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    // Each pair takes three grid columns for caption, field and unit: column 1 puts its caption in
    // grid column 3, its field in 4 and its unit in 5.
    m_form->addWidget(caption, row, column * 3);
    m_form->addWidget(field, row, column * 3 + 1);
    if (!unit.isEmpty())
        m_form->addWidget(new QLabel(unit, this), row, column * 3 + 2);
    return caption;
}

void JobDialog::addDescription(int row, const QString& label)
{
    m_form->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
    // Spans grid columns 1 to 5, which is everything beside its caption when two field pairs are
    // in use.
    m_form->addWidget(m_description, row, 1, 1, 5);
    m_description->setMinimumHeight(110);
}

QLabel* JobDialog::addNote(int row, const char* name)
{
    auto* note = named(new QLabel(this), name);
    note->setWordWrap(true);
    note->hide();
    m_form->addWidget(note, row, 0, 1, 6);
    return note;
}

bool JobDialog::refused(const std::optional<Refusal>& refusal)
{
    return showRefusal(*this, m_ctx.messages, refusal);
}

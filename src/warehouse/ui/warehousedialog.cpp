/*
 * Builds a right-to-left dialog with labelled fields over a save and a cancel button. A subclass
 * adds its fields with `addField` and implements `save`, which can hand a write to `saveWith`.
 * That write is accepted, refused with a text or stopped by a database error; the last two leave
 * the dialog open.
 */
#include "warehouse/ui/warehousedialog.h"

#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/sql.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WarehouseDialog::WarehouseDialog(AppContext& ctx, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_fields(new QFormLayout), m_save(buttonrow::button(this, "SpeedButton5", QStringLiteral("ذخیره")))
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto* cancel = buttonrow::button(this, "SpeedButton6", QStringLiteral("انصراف"));
    // Through a lambda, as `save` is virtual and still pure while this constructor runs.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addLayout(buttonrow::saveCancel(this, m_save, cancel));
}

void WarehouseDialog::addField(const QString& label, QWidget* field, const QString& objectName)
{
    field->setObjectName(objectName);
    field->setMinimumWidth(260);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    m_fields->addRow(caption, field);
    if (!m_first)
        m_first = field;
}

void WarehouseDialog::saveWith(const std::function<QString()>& write)
{
    try {
        const QString refusal = write();
        if (!refusal.isEmpty()) {
            m_ctx.messages.show(refusal, Messages::Icon::Warning);
            return;
        }
    } catch (const DbError& error) {
        // A `DbError` ends here; other exceptions pass through.
        reportFailure(m_ctx.messages, sentences::kSaveFailed, error);
        return;
    }
    accept();
}

void WarehouseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialogs are kept between showings, so the focus would otherwise stay on the last used
    // control.
    if (m_first)
        m_first->setFocus();
}

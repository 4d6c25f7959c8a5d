/*
 * Lays out labelled fields above save and cancel buttons and decides when the dialog closes. Save
 * calls the subclass's `save`, which can pass its write to `saveWith`; an empty result accepts the
 * dialog, while a text or a `DbError` is shown and leaves it open with its input. Cancel rejects
 * at once, without a write.
 */
#include "warehouse/warehousedialog.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "data/sql.h"
#include "warehouse/warehousemessages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WarehouseDialog::WarehouseDialog(AppContext& ctx, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_fields(new QFormLayout), m_save(new QPushButton(QStringLiteral("ذخیره"), this))
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    m_save->setObjectName(QStringLiteral("SpeedButton5"));
    cancel->setObjectName(QStringLiteral("SpeedButton6"));
    // Enter walks the fields and saves from the last one; no button is pressed by default.
    for (QPushButton* button : {m_save, cancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    // The call resolves to the subclass at the click; here `save` is still pure.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addLayout(buttons);
}

void WarehouseDialog::addField(const QString& label, QWidget* field, const QString& objectName)
{
    field->setObjectName(objectName);
    field->setMinimumWidth(260);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    m_fields->addRow(caption, field);
    // Later fields do not replace it: the first one added is what `showEvent` focuses.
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
        reportDbError(m_ctx.messages, error);
        // No `accept`: the user can try again with the same input.
        return;
    }
    // Reached after a write that gave no refusal, so a caller can reload on Accepted.
    accept();
}

void WarehouseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_first)
        m_first->setFocus();
}

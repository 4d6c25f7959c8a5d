/*
 * The dialog for adding or editing one stock item. fill() puts given texts into the three fields,
 * and save() hands them as typed to StockItemsService, which does the checking. Whether a save
 * adds or edits, and which group and item it concerns, comes from the shared state, so that must
 * be set before saving.
 */
#include "warehouse/ui/formae_anbar.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "data/database.h"
#include "warehouse/stockitemsservice.h"

#include <QPushButton>

Formae_anbar::Formae_anbar(AppContext& ctx, QWidget* parent)
    : WarehouseDialog(ctx, QStringLiteral("Formae_anbar"), parent), m_name(new PersianEdit(this)),
      m_count(new DigitEdit(this)), m_price(new MoneyEdit(this))
{
    m_count->setMaxLength(6);
    m_price->setMaxLength(11);
    addField(QStringLiteral("نام کالا:"), m_name, QStringLiteral("Edit1"));
    addField(QStringLiteral("تعداد:"), m_count, QStringLiteral("Edit2"));
    addField(QStringLiteral("قیمت(تومان):"), m_price, QStringLiteral("Edit3"));
    new EnterOrder({m_name, m_count, m_price}, saveButton(), this);
}

void Formae_anbar::fill(const StockItemFields& fields)
{
    m_name->setText(fields.name);
    m_count->setText(fields.count);
    m_price->setText(fields.price);
}

void Formae_anbar::save()
{
    // Empty count and price read as 0 and stay so in the fields; the money
    // field shows 0 as nothing at once.
    if (m_count->text().trimmed().isEmpty())
        m_count->setText(QStringLiteral("0"));
    if (m_price->text().trimmed().isEmpty())
        m_price->setText(QStringLiteral("0"));
    // The function returns the message of the outcome, which is empty when the item was stored.
    saveWith([this] {
        const StockItemsService items(m_ctx.db.handle());
        const SharedState& state = m_ctx.state;
        const StockItemFields fields{m_name->text(), m_count->text(), m_price->text()};
        // Mode 1 adds; any other value edits. EditedItemName has to hold the name from before the
        // edit, or an unchanged name would be refused as a duplicate.
        return messageFor(state.ItemEditMode == 1 ? items.add(state.SelectedGroupId, fields)
                                                  : items.edit(state.SelectedId, state.SelectedGroupId,
                                                               state.EditedItemName, fields));
    });
}

/*
 * Shows and searches the items of the group in `SelectedGroupId`, which has to be set before a
 * reload. Before the dialog opens, `beginAdd` or `beginEdit` sets the mode, and an edit also
 * stores the row's place, id and name. Deletion goes through the service, whose refusal text is
 * passed on.
 */
#include "warehouse/ui/stockitemlist.h"

#include "app/appcontext.h"
#include "data/database.h"

StockItemList::StockItemList(AppContext& ctx)
    : WarehouseList(ctx, {{QStringLiteral("name"), QStringLiteral("نام کالا")},
                          {QStringLiteral("tedad"), QStringLiteral("موجودی")},
                          {QStringLiteral("st_price"), QStringLiteral("قیمت فروش(تومان)")},
                          {QStringLiteral("st_khprice"), QStringLiteral("قیمت خرید(تومان)")}}),
      m_service(ctx.db.handle())
{}

void StockItemList::Viewanbar()
{
    if (show(StockItemsService::groupSql(), StockItemsService::groupParams(m_ctx.state.SelectedGroupId)))
        m_rows.moveLast();
}

void StockItemList::search(const QString& typed)
{
    show(StockItemsService::matchingSql(),
         StockItemsService::matchingParams(m_ctx.state.SelectedGroupId, typed));
}

void StockItemList::beginAdd()
{
    m_ctx.state.ItemEditMode = 1;
}

std::optional<StockItemFields> StockItemList::beginEdit()
{
    if (m_rows.isEmpty())
        return std::nullopt;
    m_ctx.state.ItemEditMode = 2;
    m_ctx.state.SavedRecNo = m_rows.recNo();
    // The group list's rename uses the same `SelectedId`; the group shown stays in its own
    // `SelectedGroupId`, so editing an item does not change it.
    m_ctx.state.SelectedId = m_rows.text(QStringLiteral("id"));
    m_ctx.state.EditedItemName = m_rows.text(QStringLiteral("name"));
    return StockItemFields{m_ctx.state.EditedItemName, m_rows.text(QStringLiteral("tedad")),
                           m_rows.text(QStringLiteral("st_price"))};
}

QString StockItemList::removeRow(const QString& id)
{
    return messageFor(m_service.remove(id));
}

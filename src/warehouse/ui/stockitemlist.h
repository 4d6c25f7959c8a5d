#pragma once

#include "warehouse/stockitemsservice.h"
#include "warehouse/ui/warehouselist.h"

#include <optional>

// The stock item list of the group in `SelectedGroupId`, without its window.
class StockItemList : public WarehouseList
{
public:
    explicit StockItemList(AppContext& ctx);

    // The group's items, the cursor on the newest.
    void Viewanbar();
    void reload() override { Viewanbar(); }
    // Items of the group whose name contains the typed text; the cursor on the first.
    void search(const QString& typed);

    void beginAdd();
    // Hands the current item to the dialog and gives what its fields show;
    // nullopt on an empty list.
    std::optional<StockItemFields> beginEdit();

protected:
    QString removeRow(const QString& id) override;
    bool cursorMovesAfterRefusal() const override { return false; }

private:
    StockItemsService m_service;
};

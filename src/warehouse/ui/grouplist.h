#pragma once

#include "warehouse/groupsservice.h"
#include "warehouse/ui/warehouselist.h"

// The item group list without its window: which groups show, where the
// cursor is, and what the buttons hand over in the shared state.
class GroupList : public WarehouseList
{
public:
    explicit GroupList(AppContext& ctx);

    // Every group, the cursor on the newest.
    void Viewgrp();
    void reload() override { Viewgrp(); }
    // Groups whose name contains the typed text; the cursor on the first.
    void search(const QString& typed);

    void beginAdd();
    // Hands the current group to the dialog; false on an empty list.
    bool beginRename();
    // Hands the current group to the stock item list; false on an empty list.
    bool selectForItems();

protected:
    QString removeRow(const QString& id) override;
    bool cursorMovesAfterRefusal() const override { return true; }

private:
    GroupsService m_service;
};

/*
 * Joins the stock item list, its screen frame and its dialog: button clicks reach `addRow` and
 * `editRow`, typing reaches the list's search.
 */
#pragma once

#include "warehouse/ui/stockitemlist.h"
#include "warehouse/ui/warehouselistscreen.h"

class Formae_anbar;

// The stock items of the group in `SelectedGroupId`.
class Formanbar : public WarehouseListScreen
{
    Q_OBJECT
public:
    Formanbar(AppContext& ctx, QWidget* parent = nullptr);

    StockItemList& list() { return m_list; }
    Formae_anbar& itemDialog() { return *m_dialog; }

protected:
    void addRow() override;
    void editRow() override;
    void search(const QString& typed) override { m_list.search(typed); }

private:
    StockItemList m_list;
    // One dialog for adding and editing, refilled before each showing.
    Formae_anbar* m_dialog;
};

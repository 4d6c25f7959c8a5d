#pragma once

#include "warehouse/ui/grouplist.h"
#include "warehouse/ui/warehouselistscreen.h"

class FormAE_Group;

// The item group list: the warehouse's entry, opened from the other-features strip.
class Formgroupanbar : public WarehouseListScreen
{
    Q_OBJECT
public:
    Formgroupanbar(AppContext& ctx, QWidget* parent = nullptr);

    GroupList& list() { return m_list; }
    FormAE_Group& groupDialog() { return *m_dialog; }
    // Shows the stock items of the current group (the screen "Formanbar").
    void openItems();

protected:
    void addRow() override;
    void editRow() override;
    void search(const QString& typed) override { m_list.search(typed); }

private:
    GroupList m_list;
    FormAE_Group* m_dialog;
};

#pragma once

#include "warehouse/ui/warehousedialog.h"

class QLineEdit;

// Adds an item group (`EditMode` 1) or renames the group in `SelectedId`
// (otherwise). Closes as accepted only after a save.
class FormAE_Group : public WarehouseDialog
{
    Q_OBJECT
public:
    FormAE_Group(AppContext& ctx, QWidget* parent);

    // The name field; the list empties or fills it before each showing.
    QLineEdit* Edit1() const { return m_name; }

protected:
    void save() override;

private:
    QLineEdit* m_name;
};

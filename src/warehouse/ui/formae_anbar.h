#pragma once

#include "warehouse/ui/warehousedialog.h"

class DigitEdit;
class MoneyEdit;
class QLineEdit;
struct StockItemFields;

// Adds a stock item to the group in `SelectedGroupId` (`ItemEditMode` 1) or
// rewrites the item in `SelectedId` (otherwise). Closes as accepted only after a save.
class Formae_anbar : public WarehouseDialog
{
    Q_OBJECT
public:
    Formae_anbar(AppContext& ctx, QWidget* parent);

    // What the list puts into the three fields before each showing.
    void fill(const StockItemFields& fields);
    QLineEdit* Edit1() const { return m_name; }
    DigitEdit* Edit2() const { return m_count; }
    MoneyEdit* Edit3() const { return m_price; }

protected:
    void save() override;

private:
    QLineEdit* m_name;
    DigitEdit* m_count;
    MoneyEdit* m_price;
};

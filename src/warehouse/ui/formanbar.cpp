/*
 * Shows the stock items of one group and runs the add and edit dialog over them, with the list
 * preparing the shared state before each showing.
 */
#include "warehouse/ui/formanbar.h"

#include "warehouse/ui/formae_anbar.h"

Formanbar::Formanbar(AppContext& ctx, QWidget* parent)
    : WarehouseListScreen(ctx, QStringLiteral("Formanbar"), QStringLiteral("انبار"), parent), m_list(ctx),
      m_dialog(new Formae_anbar(ctx, this))
{
    attach(m_list, {470, 110, 170, 170});
    resize(980, 560);
}

void Formanbar::addRow()
{
    m_list.beginAdd();
    m_dialog->fill({});
    // A new item is the newest: the reload leaves the cursor on it.
    if (m_dialog->exec() == QDialog::Accepted)
        m_list.Viewanbar();
}

void Formanbar::editRow()
{
    const auto fields = m_list.beginEdit();
    if (!fields)
        return;
    m_dialog->fill(*fields);
    if (m_dialog->exec() == QDialog::Accepted)
        m_list.Viewanbar();
    // Also after a cancel; after a save it takes the cursor back from the last row, where
    // Viewanbar put it.
    m_list.restoreCursor();
}

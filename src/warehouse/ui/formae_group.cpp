/*
 * Takes one group name and, on save, adds a new group or renames the one that the group list put
 * into the shared state; a refusal text from the service keeps the dialog open.
 */
#include "warehouse/ui/formae_group.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "data/database.h"
#include "warehouse/groupsservice.h"

#include <QPushButton>

FormAE_Group::FormAE_Group(AppContext& ctx, QWidget* parent)
    : WarehouseDialog(ctx, QStringLiteral("FormAE_Group"), parent), m_name(new PersianEdit(this))
{
    addField(QStringLiteral("نام گروه:"), m_name, QStringLiteral("Edit1"));
    new EnterOrder({m_name}, saveButton(), this);
}

void FormAE_Group::save()
{
    saveWith([this] {
        const GroupsService groups(m_ctx.db.handle());
        // Read at the click, so the mode set before this showing counts.
        const SharedState& state = m_ctx.state;
        return messageFor(state.EditMode == 1
                              ? groups.add(m_name->text())
                              : groups.rename(state.SelectedId, m_name->text(), state.EditedGroupName));
    });
}

/*
 * Reads the groups into the grid and writes the user's choice into the shared state for the group
 * dialog and the item screen, with deletions passed to the groups service.
 */
#include "warehouse/ui/grouplist.h"

#include "app/appcontext.h"
#include "data/database.h"

GroupList::GroupList(AppContext& ctx)
    : WarehouseList(ctx, {{QStringLiteral("name"), QStringLiteral("نام گروه")}}), m_service(ctx.db.handle())
{}

void GroupList::Viewgrp()
{
    // After a failed read the cursor is not sent to the end.
    if (show(GroupsService::allSql()))
        m_rows.moveLast();
}

void GroupList::search(const QString& typed)
{
    show(GroupsService::matchingSql(), GroupsService::matchingParams(typed));
}

void GroupList::beginAdd()
{
    m_ctx.state.EditMode = 1;
}

bool GroupList::beginRename()
{
    if (m_rows.isEmpty())
        return false;
    m_ctx.state.EditMode = 2;
    m_ctx.state.SavedRecNo = m_rows.recNo();
    m_ctx.state.SelectedId = m_rows.text(QStringLiteral("id"));
    // The service's rename takes this old name beside the id and the new name.
    m_ctx.state.EditedGroupName = m_rows.text(QStringLiteral("name"));
    return true;
}

bool GroupList::selectForItems()
{
    if (m_rows.isEmpty())
        return false;
    m_ctx.state.SelectedGroupId = m_rows.text(QStringLiteral("id"));
    return true;
}

QString GroupList::removeRow(const QString& id)
{
    return messageFor(m_service.remove(id));
}

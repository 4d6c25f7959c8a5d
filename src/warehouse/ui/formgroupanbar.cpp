/*
 * Lists the item groups, adds or renames them through one dialog and opens the items of the
 * current one. The list's `begin` and `select` calls write the shared state first. The dialog and
 * the item screen then work from that state.
 */
#include "warehouse/ui/formgroupanbar.h"

#include "app/appcontext.h"
#include "app/screens.h"
#include "warehouse/ui/formae_group.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

Formgroupanbar::Formgroupanbar(AppContext& ctx, QWidget* parent)
    : WarehouseListScreen(ctx, QStringLiteral("Formgroupanbar"), QStringLiteral("دسته بندی کالاهای انبار"),
                          parent),
      m_list(ctx), m_dialog(new FormAE_Group(ctx, this))
{
    QToolButton* items = addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("items"), QString());
    connect(items, &QToolButton::clicked, this, &Formgroupanbar::openItems);
    // A single width of 0 lets the name column fill the grid.
    attach(m_list, {0});
    resize(460, 520);
}

void Formgroupanbar::openItems()
{
    // With no group there is nothing to open.
    if (m_list.selectForItems())
        m_ctx.screens.open(QStringLiteral("Formanbar"), m_ctx, this);
}

void Formgroupanbar::addRow()
{
    m_list.beginAdd();
    m_dialog->Edit1()->clear();
    m_dialog->exec();
    // Also after a cancel, so the cursor lands on the last group either way.
    m_list.Viewgrp();
    m_grid->setFocus();
}

void Formgroupanbar::editRow()
{
    if (!m_list.beginRename())
        return;
    m_dialog->Edit1()->setText(m_ctx.state.EditedGroupName);
    if (m_dialog->exec() == QDialog::Accepted)
        m_list.Viewgrp();
    m_list.restoreCursor();
}

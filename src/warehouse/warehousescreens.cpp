/*
 * Puts the group list and the item list into the screen registry by name.
 */
#include "app/screens.h"
#include "warehouse/formanbar.h"
#include "warehouse/formgroupanbar.h"

void registerWarehouseScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("Formgroupanbar"), showModally<Formgroupanbar>);
    screens.add(QStringLiteral("Formanbar"), showModally<Formanbar>);
}

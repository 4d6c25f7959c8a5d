/*
 * Registers both warehouse windows by name, so that `screens.open` can show them modally.
 */
#include "app/screens.h"
#include "warehouse/ui/formanbar.h"
#include "warehouse/ui/formgroupanbar.h"

void registerWarehouseScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("Formgroupanbar"), showModally<Formgroupanbar>);
    screens.add(QStringLiteral("Formanbar"), showModally<Formanbar>);
}

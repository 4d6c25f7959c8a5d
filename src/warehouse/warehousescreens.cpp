#include "app/screens.h"

void registerWarehouseScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens);
}

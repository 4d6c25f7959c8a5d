#include "app/screens.h"

void registerAdminScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens);
}

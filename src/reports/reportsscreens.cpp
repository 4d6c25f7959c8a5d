#include "app/screens.h"

void registerReportsScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens);
}

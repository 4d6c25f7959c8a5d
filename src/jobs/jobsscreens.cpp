#include "app/screens.h"

void registerJobsScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens);
}

#include "app/screens.h"

void registerAccountsScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens);
}

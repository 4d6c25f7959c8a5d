#include "app/screens.h"
#include "jobs/receipt/receiptscreens.h"

void registerJobsScreens(ScreenRegistry& screens)
{
    registerReceiptScreens(screens);
}

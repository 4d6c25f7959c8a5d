/*
 * Adds the job register and the receipt screens to the program's registry.
 */
#include "app/screens.h"
#include "jobs/ui/jobregister.h"
#include "jobs/ui/receiptscreens.h"

void registerJobsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormTamirat"), showModally<JobRegister>);
    registerReceiptScreens(screens);
}

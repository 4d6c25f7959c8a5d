#include "app/screens.h"
#include "jobs/jobregister.h"
#include "jobs/receipt/receiptscreens.h"

void registerJobsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormTamirat"), showModally<JobRegister>);
    registerReceiptScreens(screens);
}

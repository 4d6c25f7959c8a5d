#include "app/screens.h"
#include "jobs/jobregister.h"
#include "jobs/receipt/receiptscreens.h"

void registerJobsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormTamirat"), [](AppContext& ctx, QWidget* parent) {
        JobRegister screen(ctx, parent);
        screen.exec();
    });
    registerReceiptScreens(screens);
}

#include "app/screens.h"
#include "jobs/jobregister.h"

void registerJobsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormTamirat"), [](AppContext& ctx, QWidget* parent) {
        JobRegister screen(ctx, parent);
        screen.exec();
    });
}

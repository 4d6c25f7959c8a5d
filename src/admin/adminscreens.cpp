#include "admin/settings/formsettings.h"
#include "app/screens.h"

void registerAdminScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormSettings"), [](AppContext& ctx, QWidget* parent) {
        FormSettings screen(ctx, parent);
        screen.exec();
    });
}

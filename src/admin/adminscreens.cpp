#include "admin/backup/formbkf.h"
#include "admin/settings/formsettings.h"
#include "admin/update/softwareupdate.h"
#include "app/screens.h"

#include <QCoreApplication>

void registerAdminScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormSettings"), [](AppContext& ctx, QWidget* parent) {
        FormSettings screen(ctx, parent);
        screen.exec();
    });
    screens.add(QStringLiteral("Formbkf"), [](AppContext& ctx, QWidget* parent) {
        Formbkf dialog(ctx, parent);
        dialog.exec();
    });
    // The one check after each login, three seconds after the main strip shows.
    screens.add(QStringLiteral("UpdateCheck"), [](AppContext& ctx, QWidget* parent) {
        SoftwareUpdate(ctx, QCoreApplication::applicationDirPath(), parent).update_software();
    });
}

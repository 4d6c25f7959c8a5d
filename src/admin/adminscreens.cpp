#include "admin/backup/formbkf.h"
#include "admin/settings/formsettings.h"
#include "admin/update/softwareupdate.h"
#include "app/screens.h"

#include <QCoreApplication>

void registerAdminScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormSettings"), showModally<FormSettings>);
    screens.add(QStringLiteral("Formbkf"), showModally<Formbkf>);
    // The one check after each login, three seconds after the main strip shows.
    screens.add(QStringLiteral("UpdateCheck"), [](AppContext& ctx, QWidget* parent) {
        SoftwareUpdate(ctx, QCoreApplication::applicationDirPath(), parent).update_software();
    });
}

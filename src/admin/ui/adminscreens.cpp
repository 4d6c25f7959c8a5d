#include "admin/ui/formbkf.h"
#include "admin/ui/formsettings.h"
#include "admin/ui/softwareupdate.h"
#include "app/screens.h"
#include "sms/ui/formsmslog.h"

#include <QCoreApplication>

void registerAdminScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormSettings"), showModally<FormSettings>);
    screens.add(QStringLiteral("Formbkf"), showModally<Formbkf>);
    screens.add(QStringLiteral("FormSmsLog"), showModally<FormSmsLog>);
    // The one check after each login, three seconds after the main strip shows.
    screens.add(QStringLiteral("UpdateCheck"), [](AppContext& ctx, QWidget* parent) {
        SoftwareUpdate(ctx, QCoreApplication::applicationDirPath(), parent).update_software();
    });
}

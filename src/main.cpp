#include "accounts/journal.h"
#include "admin/ui/formlegacyimport.h"
#include "app/appcontext.h"
#include "app/input/keyboardlayout.h"
#include "app/login/formfirstadmin.h"
#include "app/login/formlogin.h"
#include "app/login/loginmessages.h"
#include "app/login/opendatabase.h"
#include "app/menu/windowplacement.h"
#include "app/messages.h"
#include "app/programconfig.h"
#include "app/screenfailure.h"
#include "app/screens.h"
#include "app/sharedstate.h"
#include "app/startup/buttoncaptionstyle.h"
#include "app/startup/datafolder.h"
#include "app/startup/failurereport.h"
#include "app/startup/firststart.h"
#include "app/startup/importcommand.h"
#include "app/startup/migratecommand.h"
#include "app/startup/programlog.h"
#include "app/startup/qttranslation.h"
#include "app/startup/screenfont.h"
#include "app/startup/singleinstance.h"
#include "app/today.h"
#include "core/clock.h"
#include "data/database.h"
#include "data/datafiletrust.h"
#include "data/dataroot.h"
#include "data/fileswitch.h"
#include "data/privatemodes.h"
#include "data/sql.h"
#include "sms/smssender.h"
#include "sms/ui/outboxgsm.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The shop's first administrator is asked for before the first login; without
// one nobody could log in. Only the common file is opened: no fiscal year is
// chosen before the login.
bool prepareUsers(AppContext& ctx, const QString& dataRoot)
{
    if (!openCommonDatabase(ctx, dataRoot, NewCommon::Allowed))
        return false;
    bool ready = false;
    try {
        ready = ensureFirstAdmin(ctx);
    } catch (const DbError& e) {
        reportFailure(ctx.messages, QStringLiteral("خواندن اطلاعات کاربران با خطا روبرو شد"), e);
    }
    ctx.db.close();
    return ready;
}

// A build tree's own configuration beside the executable, else the installed one.
QString configPath(const QString& programFolder)
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("nurvex.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(QStringLiteral(NURVEX_CONFIG_DIR)).filePath(QStringLiteral("nurvex.ini"));
}

// "--import-legacy" runs without a window system: a terminal on a machine with no display is enough.
bool asksForImport(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == importcommand::kOption)
            return true;
    return false;
}

int importLegacy(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    datafiles::restrictNewFiles();
    QTextStream out(stdout);
    const ProgramConfig config = ProgramConfig::load(configPath(QCoreApplication::applicationDirPath()));
    DatabaseServer server;
    QString error;
    if (!DatabaseServer::fromConfig([&config](const QString& key) { return config.value(key); }, &server,
                                    &error)) {
        out << error << Qt::endl;
        return 1;
    }
    QSettings userSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nurvex"),
                           QStringLiteral("nurvex"));
    const DataFolder dataFolder(userSettings, config.value(QStringLiteral("Data/Folder")),
                                QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                    .filePath(QStringLiteral("Nurvex")));
    const auto request = importcommand::requested(QCoreApplication::arguments(), dataFolder.root());
    QDir().mkpath(request->dataRoot);
    // Nothing may write the shop's files while they are made: this machine's counter is kept out.
    SingleInstance instance(request->dataRoot);
    if (!instance.acquire()) {
        out << login::kAlreadyRunning << Qt::endl;
        return 1;
    }
    return importcommand::run(*request, server, out);
}

} // namespace

int main(int argc, char* argv[])
{
    if (asksForImport(argc, argv))
        return importLegacy(argc, argv);
    NurvexApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("مدیریت تعمیرات"));
    QApplication::setDesktopFileName(QStringLiteral("nurvex"));
    Q_INIT_RESOURCE(programicon);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/program/nurvex.svg")));
    QApplication::setLayoutDirection(Qt::RightToLeft);

    // Every file and folder the program makes holds the shop's data or its code: owner-only.
    datafiles::restrictNewFiles();
    applyScreenFont(app);
    QApplication::setStyle(new ButtonCaptionStyle);
    installQtTranslation();
    WindowPlacement::install();

    const ProgramConfig config = ProgramConfig::load(configPath(QCoreApplication::applicationDirPath()));
    QtMessages messages;
    DatabaseServer server;
    QString configError;
    if (!DatabaseServer::fromConfig([&config](const QString& key) { return config.value(key); }, &server,
                                    &configError)) {
        messages.show(configError, Messages::Icon::Error);
        return 1;
    }
    QSettings userSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nurvex"),
                           QStringLiteral("nurvex"));
    DataFolder dataFolder(userSettings, config.value(QStringLiteral("Data/Folder")),
                          QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                              .filePath(QStringLiteral("Nurvex")));
    if (const auto moved =
            migratecommand::requestedFolder(QCoreApplication::arguments(), dataFolder.root())) {
        // Nothing may write the files while they are copied: this machine's counter is kept out.
        SingleInstance instance(*moved);
        if (!instance.acquire()) {
            messages.show(login::kAlreadyRunning, Messages::Icon::Warning);
            return 1;
        }
        QTextStream out(stdout);
        return migratecommand::run(*moved, config, messages, out);
    }
    // With a server the folder keeps only this counter's log and backups.
    if (server.onServer() && !QDir().mkpath(dataFolder.root()))
        return 1;
    if (!FirstStart(messages, dataFolder, server, chooseLegacyFolder).run())
        return 1;
    const QString dataRoot = dataFolder.root();
    privatemodes::restrictDataFolder(dataRoot);
    startProgramLog(QDir(dataRoot).filePath(QStringLiteral("nurvex.log")));
    // A backup stopped half way is finished or undone, so the folder holds whole pairs only.
    if (QString error; !fileswitch::recover(QDir(dataRoot).filePath(QStringLiteral("BackUp")), &error))
        qWarning().noquote() << "cannot finish the backup stopped half way:" << error;
    datafiles::tightenFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Update")));

    SingleInstance instance(dataRoot);
    if (!instance.acquire()) {
        messages.show(login::kAlreadyRunning, Messages::Icon::Warning);
        return 1;
    }
    FailureReport failures(messages, FailureReport::visibleIn(dataRoot));
    app.setFailureReport(&failures);
    keyboard::install(keyboard::platformSwitcher());

    SystemClock clock;
    Database db;
    db.setServer(server);
    db.setClock(clock);
    journal::carryYearsOf(db);
    SharedState state;
    ScreenRegistry screens;
    registerAllScreens(screens);
    SmsSender smsSender(db, clock);
    OutboxGsm gsm(state, db, messages, smsSender, clock);
    AppContext ctx{state, db, messages, clock, config, gsm, screens};
    refreshToday(ctx);

    if (!prepareUsers(ctx, dataRoot))
        return 1;
    dataFolder.remember();

    FormLogin login(ctx, dataRoot);
    login.show();
    // Texts left waiting by the last run go out once a login has opened the files.
    smsSender.start();
    const int exitCode = app.exec();
    app.setFailureReport(nullptr);
    stopProgramLog();
    return exitCode;
}

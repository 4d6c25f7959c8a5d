#include "app/login/opendatabase.h"

#include "accounts/journal.h"
#include "app/appcontext.h"
#include "app/messages.h"
#include "core/bidi.h"
#include "data/database.h"
#include "data/datafiletrust.h"
#include "data/dataroot.h"
#include "data/sql.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

bool isFiscalYearText(const QString& year)
{
    const QString trimmed = year.trimmed();
    if (trimmed.size() != 4)
        return false;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

bool reportUnopened(AppContext& ctx, const QString& failedPath, const QString& error)
{
    qCritical().noquote() << "cannot open database file" << failedPath << ":" << error;
    ctx.messages.show(QStringLiteral("فایل اطلاعات باز نشد و نرم افزار بسته می شود:\n%1")
                          .arg(bidi::leftToRight(QDir::toNativeSeparators(failedPath))),
                      Messages::Icon::Error);
    return false;
}

// A server that cannot be reached is named, so the shop knows which machine to look at.
bool reportUnreachable(AppContext& ctx, const QString& error)
{
    const QString server = ctx.db.server().display();
    qCritical().noquote() << "cannot open the database on" << server << ":" << error;
    ctx.messages.show(QStringLiteral("اتصال به سرور اطلاعات برقرار نشد و نرم افزار بسته می شود:\n%1")
                          .arg(bidi::leftToRight(server)),
                      Messages::Icon::Error);
    return false;
}

// The money journal carries the year's paid sums from the year's first opening on.
void carryYearIntoJournal(AppContext& ctx)
{
    // Without the carried sums the journal still records every new movement;
    // the shop can work on, and the cause is in the log.
    try {
        journal::carryYear(ctx.db.handle());
    } catch (const DbError& e) {
        qWarning().noquote() << "paid sums of the year not carried into the money journal:" << e.what();
    }
}

// On a server the data folder still holds this counter's log and its local
// backups, found beside where the common file would be.
bool openYearOnServer(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear)
{
    QString error;
    if (!ctx.db.openYearOnServer(fiscalYear, &error))
        return reportUnreachable(ctx, error);
    ctx.state.CommonDbPath = commonDbPath(dataRoot);
    ctx.state.YearDbPath = ctx.db.yearPath();
    ctx.state.TemplateDbPath.clear();
    carryYearIntoJournal(ctx);
    return true;
}

} // namespace

bool yearExists(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear)
{
    if (!ctx.db.onServer())
        return QFileInfo::exists(yearDbPath(dataRoot, fiscalYear));
    QString error;
    const bool exists = ctx.db.serverHasYear(fiscalYear, &error);
    if (!error.isEmpty())
        qWarning().noquote() << "cannot ask the server for the year" << fiscalYear << ":" << error;
    return exists;
}

bool opendatabase(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear)
{
    if (ctx.db.onServer())
        return openYearOnServer(ctx, dataRoot, fiscalYear);
    ctx.db.close();
    ctx.state.CommonDbPath = commonDbPath(dataRoot);
    ctx.state.YearDbPath = yearDbPath(dataRoot, fiscalYear);
    ctx.state.TemplateDbPath.clear();
    // Long enough for another program's save to end, short enough not to look frozen.
    constexpr int LockWaitMs = 2000;
    if (const datafiles::Problem problem =
            datafiles::prepare({ctx.state.CommonDbPath, ctx.state.YearDbPath}, LockWaitMs)) {
        qCritical().noquote() << "database file not usable:" << problem.path;
        ctx.messages.show(problem.message(), Messages::Icon::Error);
        return false;
    }
    QString error;
    QString failedPath;
    if (ctx.db.open(ctx.state.CommonDbPath, ctx.state.YearDbPath, &error, &failedPath)) {
        carryYearIntoJournal(ctx);
        return true;
    }
    return reportUnopened(ctx, failedPath, error);
}

bool openCommonDatabase(AppContext& ctx, const QString& dataRoot)
{
    if (ctx.db.onServer()) {
        QString error;
        if (!ctx.db.openCommonOnServer(&error))
            return reportUnreachable(ctx, error);
        ctx.state.CommonDbPath = commonDbPath(dataRoot);
        ctx.state.YearDbPath.clear();
        ctx.state.TemplateDbPath.clear();
        return true;
    }
    ctx.db.close();
    ctx.state.CommonDbPath = commonDbPath(dataRoot);
    ctx.state.YearDbPath.clear();
    ctx.state.TemplateDbPath.clear();
    QString error;
    if (ctx.db.openCommon(ctx.state.CommonDbPath, &error))
        return true;
    return reportUnopened(ctx, ctx.state.CommonDbPath, error);
}

/*
 * Opens the shop's data either as files under a data folder or as a fiscal year on a server, and
 * answers whether a year already exists. Each open asks ctx.db.onServer() first. The file branch
 * closes the database, fills the paths in ctx.state, goes through filesTrusted and only then
 * opens; the server branch skips the file checks and fills the paths after the server has
 * answered. Failures pass through filesTrusted or one of the report helpers, which speak to the
 * user, and their false is handed on to the caller.
 */
#include "app/login/opendatabase.h"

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

// Spaces around the year are ignored here but stay in the caller's string. " 1403 " trims to four
// digits and gives true; "403" fails on the size.
bool isFiscalYearText(const QString& year)
{
    const QString trimmed = year.trimmed();
    if (trimmed.size() != 4)
        return false;
    // Compared with the Latin digits themselves, because QChar::isDigit would also accept Persian
    // digits.
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

// The result is false whatever happened, so a caller can report and fail in one return statement;
// reportUnreachable works the same way.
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

// Every open of the files first makes sure they are the shop's and usable, so
// that nothing is written into an empty, damaged, foreign or newer file.
bool filesTrusted(AppContext& ctx, const QString& commonPath, const QString& yearPath,
                  const QString& fiscalYear, NewCommon newCommon)
{
    // Long enough for another program's save to end, short enough not to look frozen.
    constexpr int LockWaitMs = 2000;
    // For the common file alone yearPath is empty, and only one file goes to prepare.
    QStringList files{commonPath};
    if (!yearPath.isEmpty())
        files << yearPath;
    datafiles::Problem problem = datafiles::prepare(files, LockWaitMs);
    // The pair is judged only when prepare found no problem, so the first problem met is the one
    // reported.
    if (!problem)
        problem = datafiles::judgePair(commonPath, yearPath, fiscalYear, newCommon == NewCommon::Allowed);
    if (!problem)
        return true;
    qCritical().noquote() << "database file not opened:" << problem.path;
    // This is the one kind of problem the user may overrule: a yes becomes the function's true and
    // the open goes on, while the other kinds end in false.
    if (problem.kind == datafiles::Problem::Kind::Unmarked)
        return ctx.messages.ask(problem.message(), Messages::Icon::Warning, Messages::Answer::No);
    ctx.messages.show(problem.message(), Messages::Icon::Error);
    return false;
}

// On a server the data folder still holds this counter's log and its local
// backups, found beside where the common file would be.
bool openYearOnServer(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear)
{
    QString error;
    if (!ctx.db.openYearOnServer(fiscalYear, &error))
        return reportUnreachable(ctx, error);
    // The paths change only after the server has opened the year, so a failed attempt leaves the
    // previous ones in the state.
    ctx.state.CommonDbPath = commonDbPath(dataRoot);
    ctx.state.YearDbPath = ctx.db.yearPath();
    ctx.state.TemplateDbPath.clear();
    return true;
}

} // namespace

bool yearExists(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear)
{
    if (!ctx.db.onServer())
        return QFileInfo::exists(yearDbPath(dataRoot, fiscalYear));
    QString error;
    const bool exists = ctx.db.serverHasYear(fiscalYear, &error);
    // A failed question is logged but not shown to the user; the result is passed on as
    // serverHasYear gave it.
    if (!error.isEmpty())
        qWarning().noquote() << "cannot ask the server for the year" << fiscalYear << ":" << error;
    return exists;
}

bool opendatabase(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear)
{
    if (ctx.db.onServer())
        return openYearOnServer(ctx, dataRoot, fiscalYear);
    // The old files are closed before the new ones are checked, so a refusal does not leave the
    // program working on the previous year.
    ctx.db.close();
    ctx.state.CommonDbPath = commonDbPath(dataRoot);
    ctx.state.YearDbPath = yearDbPath(dataRoot, fiscalYear);
    ctx.state.TemplateDbPath.clear();
    if (!filesTrusted(ctx, ctx.state.CommonDbPath, ctx.state.YearDbPath, fiscalYear, NewCommon::Refused))
        return false;
    QString error;
    QString failedPath;
    // One call opens two files, so it also has to say which of them failed; openCommon has a
    // single file and needs no failedPath.
    if (ctx.db.open(ctx.state.CommonDbPath, ctx.state.YearDbPath, &error, &failedPath)) {
        return true;
    }
    return reportUnopened(ctx, failedPath, error);
}

bool openCommonDatabase(AppContext& ctx, const QString& dataRoot, NewCommon newCommon)
{
    // On a server newCommon plays no part, since it only steers the check of the files.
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
    if (!filesTrusted(ctx, ctx.state.CommonDbPath, QString(), QString(), newCommon))
        return false;
    QString error;
    if (ctx.db.openCommon(ctx.state.CommonDbPath, &error))
        return true;
    return reportUnopened(ctx, ctx.state.CommonDbPath, error);
}

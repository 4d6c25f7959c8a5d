#include "app/login/loginservice.h"

#include "accounts/journal.h"
#include "app/appcontext.h"
#include "app/login/loginmessages.h"
#include "app/login/opendatabase.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/today.h"
#include "core/digits.h"
#include "data/database.h"
#include "data/passwordverifier.h"
#include "data/sql.h"

#include <QDebug>

LoginService::LoginService(AppContext& ctx, QString dataRoot) : m_ctx(ctx), m_dataRoot(std::move(dataRoot))
{}

LoginService::Outcome LoginService::logIn(const QString& yearText, const QString& userName,
                                          const QString& password)
{
    if (userName.trimmed().isEmpty()) {
        m_ctx.messages.show(login::kEnterUserName);
        return {Result::Refused, QStringLiteral("Edit1")};
    }
    if (password.trimmed().isEmpty()) {
        m_ctx.messages.show(login::kEnterPassword);
        return {Result::Refused, QStringLiteral("Edit2")};
    }
    if (!isFiscalYearText(latinDigits(yearText))) {
        m_ctx.messages.show(login::kYearNotValid);
        return {Result::Refused, QStringLiteral("SpinEdit1")};
    }

    refreshToday(m_ctx);
    m_ctx.state.FiscalYear = m_ctx.state.TodaySolarDate.left(4);
    m_ctx.state.CurrentUserName = userName.trimmed();
    // Users live in the common file: the year's file is opened, or made, only for someone who may log in.
    if (!openCommonDatabase(m_ctx, m_dataRoot))
        return {Result::FilesFailed, QString()};
    if (!readSafely([&] { return checkUser(password); }))
        return {Result::Refused, QStringLiteral("Edit1")};

    const QString year = latinDigits(yearText.trimmed());
    // A mistyped year (1430 for 1403) must not quietly start an empty year.
    if (!yearExists(m_ctx, m_dataRoot, year) &&
        !m_ctx.messages.ask(login::kCreateYear.arg(year), Messages::Icon::Question, Messages::Answer::No)) {
        m_ctx.db.close();
        return {Result::Refused, QStringLiteral("SpinEdit1")};
    }
    if (!opendatabase(m_ctx, m_dataRoot, year))
        return {Result::FilesFailed, QString()};
    if (!readSafely([&] {
            copySettings();
            return true;
        }))
        return {Result::Refused, QStringLiteral("Edit1")};
    m_ctx.state.FiscalYear = year;
    journal::setUser(m_ctx.db.handle(), m_ctx.state.CurrentUserName);
    return {Result::LoggedIn, QString()};
}

bool LoginService::readSafely(const std::function<bool()>& step)
{
    try {
        if (step())
            return true;
        m_ctx.messages.show(login::kWrongUserOrPassword);
    } catch (const DbError& e) {
        qCritical().noquote() << "login failed:" << e.what();
        m_ctx.messages.show(login::kLoginFailed, Messages::Icon::Error);
    }
    return false;
}

bool LoginService::checkUser(const QString& password)
{
    const QSqlDatabase db = m_ctx.db.handle();
    QSqlQuery user = runSql(db, QStringLiteral("select * from UsersAccount where lower(usern)=lower(:p1)"),
                            {{QStringLiteral("p1"), m_ctx.state.CurrentUserName}});
    if (!user.next())
        return false;
    const QString stored = columnText(user, QStringLiteral("Passwd"));
    const qint64 id = columnInt(user, QStringLiteral("id"));
    m_ctx.state.CurrentUserType = columnText(user, QStringLiteral("UserType"));
    if (user.next())
        return false; // the same name twice: nobody can tell which one is meant
    user.previous();
    if (!password::matches(password, stored))
        return false;

    // A password an earlier version kept as typed, or checked with fewer
    // iterations than today's, gets a new verifier at its first successful use,
    // so neither the clear text nor the weaker verifier stays on disk.
    if (password::needsUpgrade(stored)) {
        try {
            runSql(db, QStringLiteral("update UsersAccount set Passwd=:p1 where id=:p2"),
                   {{QStringLiteral("p1"), password::makeVerifier(password)}, {QStringLiteral("p2"), id}});
        } catch (const DbError& e) {
            qWarning().noquote() << "stored password of user" << id << "not yet replaced:" << e.what();
        }
    }
    user_access(m_ctx.state, user);
    return true;
}

void LoginService::copySettings()
{
    QSqlQuery settings = runSql(m_ctx.db.handle(), QStringLiteral("select * from TableSettings limit 1"));
    const bool found = settings.next();
    const auto column = [&](const char* name) {
        return found ? columnText(settings, QLatin1String(name)) : QString();
    };
    m_ctx.state.ShopName = column("company");
    m_ctx.state.CardNumber = column("card");
    m_ctx.state.CardHolder = column("cardname");
    m_ctx.state.ShopMessage = column("msg");
    m_ctx.state.ShopAddress = column("address");
}

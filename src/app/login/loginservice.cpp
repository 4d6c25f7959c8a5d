#include "app/login/loginservice.h"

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
#include "users/usersservice.h"

#include <QDebug>

LoginService::LoginService(AppContext& ctx, QString dataRoot, LoginThrottle::Clock throttleClock)
    : m_ctx(ctx), m_dataRoot(std::move(dataRoot)), m_throttle(std::move(throttleClock))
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
    if (const qint64 waitMs = m_throttle.waitFor(userName)) {
        m_ctx.messages.show(login::kWaitAfterWrongPasswords.arg((waitMs + 999) / 1000),
                            Messages::Icon::Warning);
        return {Result::Refused, QStringLiteral("Edit2")};
    }

    refreshToday(m_ctx);
    m_ctx.state.FiscalYear = m_ctx.state.TodaySolarDate.left(4);
    m_ctx.state.CurrentUserName = userName.trimmed();
    // Users live in the common file: the year's file is opened, or made, only for someone who may log in.
    if (!openCommonDatabase(m_ctx, m_dataRoot))
        return {Result::FilesFailed, QString()};
    if (!readSafely([&] {
            const bool right = checkUser(password);
            m_throttle.record(userName, right);
            return right;
        }))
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
    setUserOf(m_ctx.db.handle(), m_ctx.state.CurrentUserName);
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
    const bool found = user.next();
    const QString stored = found ? columnText(user, QStringLiteral("Passwd")) : QString();
    const qint64 id = found ? columnInt(user, QStringLiteral("id")) : 0;
    if (found)
        m_ctx.state.CurrentUserType = columnText(user, QStringLiteral("UserType"));
    // The same name twice: nobody can tell which one is meant.
    const bool single = found && !user.next();
    // An unknown or doubled name is checked against no verifier at the same
    // cost as a real one, so the answer does not tell which names exist.
    if (!password::check(password, single ? stored : QString()))
        return false;
    user.previous();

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
    user_access(m_ctx.state, rightsOf(user));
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
    m_ctx.state.Digits =
        column("persian_digits") == QLatin1String("1") ? DigitSystem::Persian : DigitSystem::Latin;
}

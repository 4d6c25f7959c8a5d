#pragma once

#include "app/login/loginthrottle.h"

#include <QString>
#include <functional>

struct AppContext;

// The login itself, without its window: checks the typed values, finds the
// user in the common file, checks the password, opens the files of the chosen
// fiscal year (asking before a year without a file is created) and fills the
// login context of the shared state.
class LoginService
{
public:
    enum class Result {
        Refused,     // a message was shown; `focus` names the field to focus
        FilesFailed, // a database file could not be opened: the program ends
        LoggedIn,
    };
    struct Outcome
    {
        Result result;
        QString focus;
    };

    // `throttleClock`: the clock the waits after wrong passwords are counted by (the system's when empty).
    LoginService(AppContext& ctx, QString dataRoot, LoginThrottle::Clock throttleClock = {});
    const QString& dataRoot() const { return m_dataRoot; }

    Outcome logIn(const QString& yearText, const QString& userName, const QString& password);

private:
    // Runs a step reading the user's data; a false step is a refused user or
    // password, a database failure is reported as such. True when the step passed.
    bool readSafely(const std::function<bool()>& step);
    bool checkUser(const QString& password);
    void copySettings();

    AppContext& m_ctx;
    QString m_dataRoot;
    LoginThrottle m_throttle;
};

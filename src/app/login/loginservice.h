#pragma once

#include <QString>

struct AppContext;

// The login itself, without its window: checks the typed values, opens the
// files of the chosen fiscal year, finds the user, checks the password and
// fills the login context of the shared state.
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

    LoginService(AppContext& ctx, QString dataRoot);

    Outcome logIn(const QString& yearText, const QString& userName, const QString& password);

private:
    bool checkUser(const QString& password);
    void copySettings();

    AppContext& m_ctx;
    QString m_dataRoot;
};

#pragma once

#include "data/passwordverifier.h"
#include "testenv.h"

#include <QSqlQuery>

// Users of a small shop: the admin "admin" with every right, the "user" type
// "ali" with the register's first right only, and a second admin "Sara".
inline void addShopUsers(TestEnv& env)
{
    const QString verifier = password::makeVerifier(QStringLiteral("secret1"), 1000);
    const struct
    {
        const char* name;
        const char* type;
        int rights;
    } users[] = {{"admin", "admin", 20}, {"ali", "user", 1}, {"Sara", "admin", 20}};
    for (const auto& user : users) {
        QString columns, values;
        for (int i = 1; i <= 20; ++i) {
            columns += QStringLiteral(", chk%1").arg(i);
            values += i <= user.rights ? QStringLiteral(", 1") : QStringLiteral(", 0");
        }
        env.exec(QStringLiteral("insert into UsersAccount (Usern, Passwd, UserType, Descr%1)"
                                " values (:n, :p, :t, :d%2)")
                     .arg(columns, values),
                 {{"n", QString::fromLatin1(user.name)},
                  {"p", verifier},
                  {"t", QString::fromLatin1(user.type)},
                  {"d", QStringLiteral("کاربر ") + QString::fromLatin1(user.name)}});
    }
}

inline void logInAs(TestEnv& env, const QString& name, const QString& type)
{
    env.state.CurrentUserName = name;
    env.state.CurrentUserType = type;
}

inline QString storedPassword(TestEnv& env, const QString& name)
{
    QSqlQuery row =
        env.exec(QStringLiteral("select Passwd from UsersAccount where Usern = :n"), {{"n", name}});
    return row.next() ? row.value(0).toString() : QString();
}

inline qint64 userId(TestEnv& env, const QString& name)
{
    QSqlQuery row = env.exec(QStringLiteral("select id from UsersAccount where Usern = :n"), {{"n", name}});
    return row.next() ? row.value(0).toLongLong() : -1;
}

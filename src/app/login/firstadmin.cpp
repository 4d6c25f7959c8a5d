#include "app/login/firstadmin.h"

#include "data/passwordverifier.h"
#include "data/sql.h"

#include <QStringList>

namespace firstadmin {

bool needed(const QSqlDatabase& db)
{
    return scalar(db, QStringLiteral("select count(*) from UsersAccount")).toLongLong() == 0;
}

Problem problem(const QString& userName, const QString& password, const QString& repeated)
{
    const QString incomplete = QStringLiteral("لطفا اطلاعات  را تکمیل کنید");
    if (userName.trimmed().isEmpty())
        return {incomplete, Problem::Field::UserName};
    if (password.trimmed().isEmpty())
        return {incomplete, Problem::Field::Password};
    if (password.trimmed().size() < kMinPasswordLength)
        return {QStringLiteral("کلمه عبور نباید کمتر از 4 کاراکتر باشد"), Problem::Field::Password};
    if (password.trimmed() != repeated.trimmed())
        return {QStringLiteral("کلمه عبور و تکرار آن یکسان نیست"), Problem::Field::Repeated};
    return {};
}

void create(const QSqlDatabase& db, const QString& userName, const QString& password)
{
    QStringList columns;
    QStringList values;
    for (int right = 1; right <= 20; ++right) {
        columns << QStringLiteral("chk%1").arg(right);
        values << QStringLiteral("1");
    }
    runSql(db,
           QStringLiteral(
               "insert into UsersAccount(Usern, Passwd, UserType, Descr, %1) values (:p1, :p2, 'admin', "
               "'', %2)")
               .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
           {{QStringLiteral("p1"), userName.trimmed()},
            {QStringLiteral("p2"), password::makeVerifier(password)}});
}

} // namespace firstadmin

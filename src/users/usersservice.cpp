/*
 * Applies the access rules of the UsersAccount table between the user screens and SQL. The name
 * and type in m_user, fixed at construction, decide what a call shows, refuses or writes. save()
 * checks a record and passes it to insert() or update(), which trim the texts again and turn a
 * password into a verifier before it is bound. Refusals come back as values, so the caller has to
 * look at the result before it goes on.
 */
#include "users/usersservice.h"

#include "data/passwordverifier.h"
#include "data/searchsql.h"
#include "data/sql.h"

namespace {

const QString kUserType = QStringLiteral("user");
const QString kAdminType = QStringLiteral("admin");
const QString kListColumns = QStringLiteral("select id, Usern, UserType, Descr from UsersAccount");

QVector<UserListRow> readRows(QSqlQuery query)
{
    QVector<UserListRow> rows;
    while (query.next())
        rows.append({columnInt(query, QStringLiteral("id")), columnText(query, QStringLiteral("Usern")),
                     columnText(query, QStringLiteral("UserType")),
                     columnText(query, QStringLiteral("Descr"))});
    return rows;
}

// Array indexes count from 0 and the columns from 1: index 0 is chk1, index 19 is chk20.
QString rightColumn(int index)
{
    return QStringLiteral("chk%1").arg(index + 1);
}

} // namespace

// The query must already stand on a row. A right counts as granted for any number but 0; a null
// column reads as 0 and so as not granted.
std::array<bool, 20> rightsOf(const QSqlQuery& userRow)
{
    std::array<bool, 20> rights{};
    for (int i = 0; i < 20; ++i)
        rights[size_t(i)] = userRow.value(QStringLiteral("chk%1").arg(i + 1)).toInt() != 0;
    return rights;
}

QString userTypeCaption(const QString& storedType)
{
    if (storedType == kAdminType)
        return QStringLiteral("مدیر");
    if (storedType == kUserType)
        return QStringLiteral("کاربر");
    return storedType;
}

QStringList storedUserTypes()
{
    return {kAdminType, kUserType};
}

bool UsersService::isRestricted() const
{
    return m_user.type == kUserType;
}

std::optional<bool> UsersService::mayAddUsers() const
{
    if (m_user.type == kAdminType)
        return true;
    if (isRestricted())
        return false;
    return std::nullopt;
}

QVector<UserListRow> UsersService::list() const
{
    if (isRestricted())
        return readRows(runSql(m_db,
                               kListColumns + QStringLiteral(" where lower(Usern) = lower(:p1) order by id"),
                               {{QStringLiteral("p1"), m_user.name}}));
    return readRows(runSql(m_db, kListColumns + QStringLiteral(" order by id")));
}

std::optional<QVector<UserListRow>> UsersService::search(const QString& typed) const
{
    if (isRestricted())
        return std::nullopt;
    // Only the column expression from keyed() is put into the SQL text; the typed text travels as
    // a bound value.
    return readRows(
        runSql(m_db,
               kListColumns + QStringLiteral(" where %1 like :p1 escape '\\' order by lower(Usern)")
                                  .arg(keyed(QStringLiteral("Usern"))),
               {{QStringLiteral("p1"), containsPattern(typed)}}));
}

// The password stays empty in the record, and update() takes an empty password as no change.
// Saving an untouched record therefore keeps the stored verifier.
std::optional<UserRecord> UsersService::load(qint64 id) const
{
    QSqlQuery row = runSql(m_db, QStringLiteral("select * from UsersAccount where id = :p1"),
                           {{QStringLiteral("p1"), id}});
    if (!row.next())
        return std::nullopt;
    UserRecord record;
    record.usern = columnText(row, QStringLiteral("Usern"));
    record.userType = columnText(row, QStringLiteral("UserType"));
    record.descr = columnText(row, QStringLiteral("Descr"));
    record.rights = rightsOf(row);
    return record;
}

// The own row is tested first, so a "user" gets the worded message for it and the empty one for
// other rows. An empty text is still a refusal: callers must test whether the optional holds a
// value, not whether the text is empty.
std::optional<QString> UsersService::deletionRefusal(const UserListRow& row) const
{
    if (isOwnRow(row.usern))
        return QStringLiteral("کاربر گرامی شما قادر به حذف نام کاربری خودتان نمیباشید");
    if (isRestricted())
        return QString();
    return std::nullopt;
}

// Checks nothing itself; deletionRefusal() has to be asked first.
void UsersService::remove(const UserListRow& row) const
{
    runSql(m_db, QStringLiteral("delete from UsersAccount where id = :p1"), {{QStringLiteral("p1"), row.id}});
}

std::optional<Refusal> UsersService::save(EditMode mode, qint64 editedId, const UserRecord& record) const
{
    // The add button is off for a "user"; the rule holds here too.
    if (mode == EditMode::Add && isRestricted())
        return Refusal{};
    const QString usern = record.usern.trimmed();
    const QString password = record.password.trimmed();
    // A name is needed in both modes, a password only for a new user. In an edit an empty password
    // passes and means "keep the old one".
    if (usern.isEmpty() || (mode == EditMode::Add && password.isEmpty()))
        return Refusal{QStringLiteral("لطفا اطلاعات  را تکمیل کنید"), {}};
    // The length counts after trimming: " 123 " has 3 characters left and is refused, "1234"
    // passes.
    if (!password.isEmpty() && password.size() < 4)
        return Refusal{QStringLiteral("کلمه عبور نباید کمتر از 4 کاراکتر باشد"), {}};
    // An edit needs no duplicate check because update() writes neither Usern nor UserType; a
    // changed name or type in the record is not stored.
    if (mode == EditMode::Add) {
        // User names compare without regard to letter case, so "Ali" finds "ali".
        if (scalar(m_db, QStringLiteral("select id from UsersAccount where lower(Usern) = lower(:p1)"),
                   {{QStringLiteral("p1"), usern}})
                .isValid())
            return Refusal{QStringLiteral("این نام کاربر تکراری می باشد"), {}};
        insert(record);
    } else {
        update(editedId, record);
    }
    return std::nullopt;
}

bool UsersService::isOwnRow(const QString& usern) const
{
    return usern.compare(m_user.name, Qt::CaseInsensitive) == 0;
}

void UsersService::insert(const UserRecord& record) const
{
    QStringList columns{QStringLiteral("Usern"), QStringLiteral("Passwd"), QStringLiteral("UserType"),
                        QStringLiteral("Descr")};
    QVariantMap values{{QStringLiteral("Usern"), record.usern.trimmed()},
                       {QStringLiteral("Passwd"), password::makeVerifier(record.password.trimmed())},
                       {QStringLiteral("UserType"), record.userType},
                       {QStringLiteral("Descr"), record.descr.trimmed()}};
    for (int i = 0; i < 20; ++i) {
        columns.append(rightColumn(i));
        values.insert(rightColumn(i), record.rights[size_t(i)] ? 1 : 0);
    }
    // The column names double as placeholder names, so one list gives both halves: joined with ",
    // " it reads "Usern, Passwd", and joined with ", :" behind the first colon ":Usern, :Passwd".
    // A new column must go into both `columns` and `values`.
    runSql(m_db,
           QStringLiteral("insert into UsersAccount (%1) values (:%2)")
               .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))),
           values);
}

void UsersService::update(qint64 id, const UserRecord& record) const
{
    QStringList assignments;
    QVariantMap values{{QStringLiteral("id"), id}};
    const QString password = record.password.trimmed();
    if (!password.isEmpty()) {
        assignments.append(QStringLiteral("Passwd = :Passwd"));
        values.insert(QStringLiteral("Passwd"), password::makeVerifier(password));
    }
    // A "user" changes only their own password; the rights and the description stay the admin's.
    if (isRestricted()) {
        // Without a new password a "user" has nothing to write, and an empty assignment list would
        // make invalid SQL. This return writes nothing, and save() still reports no refusal.
        if (assignments.isEmpty() || !isOwnRow(record.usern))
            return;
        // isOwnRow() judged the name in the record; this value lets the where clause test the
        // stored name too, so the id of another row changes nothing. It is bound only here because
        // the :own placeholder is added only for a "user".
        values.insert(QStringLiteral("own"), m_user.name);
    } else {
        assignments.append(QStringLiteral("Descr = :Descr"));
        values.insert(QStringLiteral("Descr"), record.descr.trimmed());
        for (int i = 0; i < 20; ++i) {
            // arg() replaces both places of %1, so index 0 gives "chk1 = :chk1".
            assignments.append(QStringLiteral("%1 = :%1").arg(rightColumn(i)));
            values.insert(rightColumn(i), record.rights[size_t(i)] ? 1 : 0);
        }
    }
    QString sql = QStringLiteral("update UsersAccount set %1 where id = :id").arg(assignments.join(", "));
    if (isRestricted())
        sql += QStringLiteral(" and lower(Usern) = lower(:own)");
    runSql(m_db, sql, values);
}

std::optional<std::array<bool, 20>> UsersService::ownRights() const
{
    const QVariantMap own{{QStringLiteral("p1"), m_user.name}};
    // Counting first keeps the rights of an arbitrary row from being returned when several match;
    // none or two give nullopt.
    if (scalar(m_db, QStringLiteral("select count(*) from UsersAccount where Usern = :p1"), own).toInt() != 1)
        return std::nullopt;
    QSqlQuery row = runSql(m_db, QStringLiteral("select * from UsersAccount where Usern = :p1"), own);
    row.next();
    return rightsOf(row);
}

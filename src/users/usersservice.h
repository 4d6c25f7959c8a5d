#pragma once

#include "core/refusal.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

// The logged-in user, whose type decides what the user administration offers.
struct LoggedInUser
{
    QString name;
    QString type;
};

// A row of the user list; the stored password verifier is never read for it.
struct UserListRow
{
    qint64 id = 0;
    QString usern;
    QString userType;
    QString descr;
};

// What the user dialog edits.
struct UserRecord
{
    QString usern;
    QString password;
    QString userType;
    QString descr;
    std::array<bool, 20> rights{};
};

// chk1..chk20 of a UsersAccount row.
std::array<bool, 20> rightsOf(const QSqlQuery& userRow);

// The words staff read for a stored user type ("admin" is shown as "مدیر",
// "user" as "کاربر"); an unknown type is shown as stored.
QString userTypeCaption(const QString& storedType);
// The stored types in the order the user dialog offers them.
QStringList storedUserTypes();

// The rules of the user administration: what each user type may see and do,
// and the checks before a user is stored. A failing statement throws DbError
// for the screen to report.
class UsersService
{
public:
    enum class EditMode { Add = 1, Edit = 2 };

    UsersService(const QSqlDatabase& db, LoggedInUser user) : m_db(db), m_user(std::move(user)) {}

    // A "user" sees and changes only their own row, and only its password.
    bool isRestricted() const;
    // True for an admin, false for a "user"; an unknown type leaves the add button as it is.
    std::optional<bool> mayAddUsers() const;

    QVector<UserListRow> list() const;
    // Rows whose name contains the trimmed text, by name; nullopt for a "user", who cannot search.
    std::optional<QVector<UserListRow>> search(const QString& typed) const;

    // The row to edit, password left empty.
    std::optional<UserRecord> load(qint64 id) const;

    // Why the row may not be deleted: the message for the logged-in user's
    // own row, an empty one for a "user", who deletes nothing; nullopt when
    // it may be deleted once the clerk has agreed.
    std::optional<QString> deletionRefusal(const UserListRow& row) const;
    void remove(const UserListRow& row) const;

    // Checks and stores the dialog's record; a refusal writes nothing. Its
    // message is empty where the rule says nothing (a "user" adding a user).
    // `editedId` names the row of an edit.
    std::optional<Refusal> save(EditMode mode, qint64 editedId, const UserRecord& record) const;

    // The logged-in user's stored rights, to apply again after a save; nullopt
    // unless exactly one row has that name.
    std::optional<std::array<bool, 20>> ownRights() const;

private:
    bool isOwnRow(const QString& usern) const;
    void insert(const UserRecord& record) const;
    void update(qint64 id, const UserRecord& record) const;

    QSqlDatabase m_db;
    LoggedInUser m_user;
};

#pragma once

#include <QSqlDatabase>
#include <QString>

// The shop's first administrator, asked for when no user exists yet: the
// program ships with no user or password of its own.
namespace firstadmin {

constexpr int kMinPasswordLength = 4;

// True when UsersAccount has no row.
bool needed(const QSqlDatabase& db);

// The first thing wrong with what was typed, and the field to type again.
struct Problem
{
    enum class Field { None, UserName, Password, Repeated };
    QString message; // empty when it may be saved
    Field field = Field::None;
};
Problem problem(const QString& userName, const QString& password, const QString& repeated);

// Stores the administrator: type "admin", all twenty rights, a password verifier.
// Throws DbError when the row cannot be written.
void create(const QSqlDatabase& db, const QString& userName, const QString& password);

} // namespace firstadmin

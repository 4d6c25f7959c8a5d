#pragma once

#include <QSqlDatabase>
#include <QString>

// The item groups of the warehouse (table `groups`): the queries the group
// list shows and the writes of the group dialog. Every typed value is bound.
class GroupsService
{
public:
    enum class Outcome { Saved, EmptyName, DuplicateName, Deleted, HoldsItems };

    explicit GroupsService(const QSqlDatabase& db) : m_db(db) {}

    // Every group, newest last.
    static QString allSql();
    // Groups whose name contains `typed` (trimmed) as it stands, wildcards included.
    static QString matchingSql();
    static QVariantMap matchingParams(const QString& typed);

    // Adds a group; names are unique.
    Outcome add(const QString& name) const;
    // Renames group `id`; keeping its own name (`editedName`) is no duplicate.
    Outcome rename(const QString& id, const QString& name, const QString& editedName) const;
    // Deletes group `id` unless it holds a stock item, whatever that item's count.
    Outcome remove(const QString& id) const;

    bool nameTaken(const QString& name) const;

private:
    QSqlDatabase m_db;
};

// The Persian message of a refusal; empty for a success.
QString messageFor(GroupsService::Outcome outcome);

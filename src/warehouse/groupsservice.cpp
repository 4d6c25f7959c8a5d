/*
 * Supplies the SQL for listing and searching the groups table and carries out its writes. The
 * static methods only build text and parameters for a caller to run. add(), rename() and remove()
 * check first and write only when the check passes, and their Outcome becomes the user's text in
 * messageFor().
 */
#include "warehouse/groupsservice.h"

#include "core/sentences.h"
#include "data/searchsql.h"
#include "data/sql.h"

QString GroupsService::allSql()
{
    return QStringLiteral("select * from groups order by id");
}

QString GroupsService::matchingSql()
{
    return QStringLiteral("select * from groups where %1 like :p1 escape '\\' order by id")
        .arg(keyed(QStringLiteral("name")));
}

QVariantMap GroupsService::matchingParams(const QString& typed)
{
    return {{QStringLiteral("p1"), containsPattern(typed)}};
}

// Compares the name as passed, so callers trim it first, as add() and rename() do.
bool GroupsService::nameTaken(const QString& name) const
{
    return scalar(m_db, QStringLiteral("select id from groups where name=:p1"),
                  {{QStringLiteral("p1"), name}})
        .isValid();
}

GroupsService::Outcome GroupsService::add(const QString& name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Outcome::EmptyName;
    if (nameTaken(trimmed))
        return Outcome::DuplicateName;
    runSql(m_db, QStringLiteral("insert into groups (name) values (:p1)"), {{QStringLiteral("p1"), trimmed}});
    return Outcome::Saved;
}

GroupsService::Outcome GroupsService::rename(const QString& id, const QString& name,
                                             const QString& editedName) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Outcome::EmptyName;
    // The lookup would find the edited row itself, so an unchanged name skips it: "Paper" saved as
    // " Paper " is no duplicate.
    if (trimmed != editedName.trimmed() && nameTaken(trimmed))
        return Outcome::DuplicateName;
    runSql(m_db, QStringLiteral("update groups set name=:p1 where id=:p2"),
           {{QStringLiteral("p1"), trimmed}, {QStringLiteral("p2"), id.trimmed()}});
    return Outcome::Saved;
}

GroupsService::Outcome GroupsService::remove(const QString& id) const
{
    // One map serves both statements, so both must name their placeholder P1.
    const QVariantMap params{{QStringLiteral("P1"), id.trimmed()}};
    if (scalar(m_db, QStringLiteral("select id from anbar where group_id=:P1"), params).isValid())
        return Outcome::HoldsItems;
    runSql(m_db, QStringLiteral("delete from groups where id=:P1"), params);
    return Outcome::Deleted;
}

QString messageFor(GroupsService::Outcome outcome)
{
    switch (outcome) {
    case GroupsService::Outcome::EmptyName:
        return sentences::kWrongInput;
    case GroupsService::Outcome::DuplicateName:
        return sentences::kNameTaken;
    case GroupsService::Outcome::HoldsItems:
        return QStringLiteral("اطلاعاتی در داخل این گروه وجود دارد و شما قادر به حذف آن نمی باشید");
    // The successes are listed instead of using a default, so a compiler that checks enum switches
    // can point out a new Outcome.
    case GroupsService::Outcome::Saved:
    case GroupsService::Outcome::Deleted:
        break;
    }
    return QString();
}

/*
 * Keeps the rows of TableTamirkar: lists and searches them under a balance filter, and adds, edits
 * or deletes them behind checks that answer with a message to show, an empty text meaning no
 * refusal. Typed fields are trimmed, then checked, then written. Edits and deletions run in a
 * transaction that is repeated on conflict, and a deletion first looks for the customer's jobs and
 * payments in the open year and the others.
 */
#include "accounts/accountcustomers.h"

#include "accounts/journal.h"
#include "accounts/wallet.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "data/fiscalyears.h"
#include "data/searchsql.h"
#include "data/sql.h"

namespace {

// Gives a bare condition with a leading space and no joining word, since list puts "where" before
// it and search puts "and". Any filter other than the two balance ones gives an empty text, so no
// restriction.
QString balanceCondition(int filter)
{
    switch (filter) {
    case AccountCustomers::WithBalance:
        return QStringLiteral(" amount<>0");
    case AccountCustomers::WithoutBalance:
        return QStringLiteral(" amount=0");
    default:
        return QString();
    }
}

// A job or a payment row that names the customer, in the year's tables whose
// names "%1" precedes.
const QString kUseOfCustomer =
    QStringLiteral("select 1 where exists (select 1 from %1TableTamirat where tamirkar_id=:id"
                   " or trim(tamirkar_name)=:name) or exists (select 1 from %1TablePrice where "
                   "tamirkar_id=:payer)");

AccountCustomers::Fields trimmed(const AccountCustomers::Fields& fields)
{
    return {fields.name.trimmed(), fields.phone1.trimmed(), fields.phone2.trimmed()};
}

} // namespace

QSqlQuery AccountCustomers::list(int filter) const
{
    const QString condition = balanceCondition(filter);
    // Filter 2 ends the statement in "where amount<>0 order by id"; filter 1 leaves the where out
    // altogether.
    return runSql(m_db, QStringLiteral("select * from TableTamirkar") +
                            (condition.isEmpty() ? QString() : QStringLiteral(" where") + condition) +
                            QStringLiteral(" order by id"));
}

QSqlQuery AccountCustomers::search(const QString& typed, int filter) const
{
    const QString condition = balanceCondition(filter);
    // The name match already holds the where, so the filter joins with "and". The typed text is a
    // bound value, and the escape clause lets a backslash mark a literal % or _ in it.
    return runSql(
        m_db,
        QStringLiteral("select * from TableTamirkar where %1 like :p1 escape '\\'").arg(keyed("name")) +
            (condition.isEmpty() ? QString() : QStringLiteral(" and") + condition) +
            QStringLiteral(" order by id"),
        {{"p1", containsPattern(typed)}});
}

// Expects trimmed fields. An empty own id, as for a new customer, is bound as null, and "is
// distinct from" is then true for every row; a plain <> against null would match none and let
// duplicates through.
QString AccountCustomers::refusal(const Fields& fields, bool checkName, const QString& ownId) const
{
    // A name and at least one phone are required: a name with only phone2 passes, a name alone
    // does not.
    if (fields.name.isEmpty() || (fields.phone1.isEmpty() && fields.phone2.isEmpty()))
        return sentences::kWrongInput;
    // A name spelled with other letters of the search rule (the Arabic yeh
    // for the Persian one) is the same customer; the customer being edited
    // never clashes with itself.
    if (checkName &&
        scalar(m_db,
               QStringLiteral("select id from TableTamirkar where %1=:p1 and id is distinct from :own")
                   .arg(keyed("name")),
               {{"p1", searchtext::key(fields.name)},
                {"own", ownId.trimmed().isEmpty() ? QVariant() : QVariant(ownId.trimmed())}})
            .isValid())
        return kDuplicate;
    return QString();
}

QString AccountCustomers::add(const Fields& typed) const
{
    // Trimmed before the check, so a name made of spaces counts as empty.
    const Fields fields = trimmed(typed);
    if (const QString refused = refusal(fields, true); !refused.isEmpty())
        return refused;
    runSql(m_db,
           QStringLiteral("insert into TableTamirkar(name, phone1, phone2, amount, str_amount)"
                          " values (:name, :phone1, :phone2, 0, '0')"),
           {{"name", fields.name}, {"phone1", fields.phone1}, {"phone2", fields.phone2}});
    return QString();
}

QString AccountCustomers::edit(const QString& id, const QString& openedName, const Fields& typed) const
{
    const Fields fields = trimmed(typed);
    // The name is looked up only when it differs from the opened one, so changing just a phone
    // skips the duplicate check.
    if (const QString refused = refusal(fields, fields.name != openedName.trimmed(), id); !refused.isEmpty())
        return refused;
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        // The jobs before the customer's row, in the order every money step
        // takes its job and then the wallet, so the two never wait on each other.
        runSql(m_db, QStringLiteral("update TableTamirat set tamirkar_name=:name where tamirkar_id=:id"),
               {{"name", fields.name}, {"id", id.trimmed()}});
        runSql(m_db,
               QStringLiteral(
                   "update TableTamirkar set name=:name, phone1=:phone1, phone2=:phone2 where id=:id"),
               {{"name", fields.name},
                {"phone1", fields.phone1},
                {"phone2", fields.phone2},
                {"id", id.trimmed()}});
        tx.commit();
    });
    return QString();
}

// Asks the open year first, whose tables take an empty prefix, then the other years, and stops at
// the first reason to refuse.
QString AccountCustomers::yearRefusal(const QString& id, const QString& name) const
{
    const QVariantMap customer{{"id", id.trimmed()}, {"name", name.trimmed()}, {"payer", id.trimmed()}};
    if (scalar(m_db, kUseOfCustomer.arg(QString()), customer).isValid())
        return kHasJobs;
    for (const QString& year : fiscalyears::otherYears(m_db)) {
        switch (fiscalyears::findsInYear(m_db, year, kUseOfCustomer, customer)) {
        case fiscalyears::Found::No:
            break;
        case fiscalyears::Found::Yes:
            return kHasJobsInYear.arg(year);
        // A year that cannot be read may still hold jobs of the customer, so it refuses the
        // deletion as well.
        case fiscalyears::Found::Unreadable:
            return kYearUnreadable.arg(year);
        }
    }
    return QString();
}

QString AccountCustomers::remove(const QString& id, const QString& name) const
{
    QString refused;
    retryOnConflict(m_db, [&] {
        // Checked under the wallet's lock, so no payment or return moves money
        // into it between the check and the deletion.
        Transaction tx(m_db);
        const auto balance = wallet::lockedBalance(m_db, id);
        if (!balance)
            return;
        refused = *balance != 0 ? kHasMoney : yearRefusal(id, name);
        if (!refused.isEmpty())
            return;
        // Written before the delete because append reads the customer's name from the row;
        // afterwards the name would stay null. The balance is passed as 0, the value just checked.
        journal::append(m_db, {journal::Kind::AccountDeleted, -1, QString(), id, 0, 0, 0, 0});
        runSql(m_db, QStringLiteral("delete from TableTamirkar where id=:p1"), {{"p1", id.trimmed()}});
        tx.commit();
    });
    return refused;
}

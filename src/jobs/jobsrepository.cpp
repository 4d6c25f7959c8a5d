#include "jobs/jobsrepository.h"

#include "accounts/settlement.h"
#include "core/searchtext.h"
#include "data/searchsql.h"
#include "data/sql.h"

#include <QSqlRecord>

qint64 JobsRepository::proposedCode() const
{
    return scalar(m_db, QStringLiteral("select max(code) from TableTamirat")).toLongLong() + 1;
}

std::optional<Job> JobsRepository::firstJob(const QString& where, const QVariant& value) const
{
    QSqlQuery query =
        runSql(m_db, QStringLiteral("select * from TableTamirat where %1 order by id limit 1").arg(where),
               {{QStringLiteral("p1"), value}});
    if (!query.next())
        return std::nullopt;
    return Job::fromRecord(query.record());
}

std::optional<Job> JobsRepository::jobById(const QString& id) const
{
    return firstJob(QStringLiteral("id=:p1"), idOf(id));
}

std::optional<Job> JobsRepository::jobByCode(const QString& code) const
{
    // Compared as a number, as before; only the typed digits are read by the search rule.
    // Text that is no number (an empty field above all) names no job: the server
    // would refuse to compare it with the number column.
    bool isNumber = false;
    const qint64 number = searchtext::typedKey(code).toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return firstJob(QStringLiteral("code=:p1"), number);
}

QString JobsRepository::customerByPhone(const QString& phone) const
{
    const std::optional<Job> job =
        firstJob(keyed(QStringLiteral("phone")) + QStringLiteral("=:p1"), searchtext::typedKey(phone));
    return job ? job->customer : QString();
}

qint64 JobsRepository::paidSum(const QString& jobId) const
{
    return scalar(m_db, QStringLiteral("select sum(price) as sumprice from TablePrice where id_tamirat=:p1"),
                  {{QStringLiteral("p1"), jobId.trimmed()}})
        .toLongLong();
}

bool JobsRepository::hasPayments(const QString& jobId) const
{
    return scalar(m_db, QStringLiteral("select 1 from TablePrice where id_tamirat=:p1 limit 1"),
                  {{QStringLiteral("p1"), jobId.trimmed()}})
        .isValid();
}

bool JobsRepository::deleteJob(const QString& jobId) const
{
    bool deleted = false;
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        // Asked under the job's lock: a payment booked at another counter meanwhile keeps the job.
        settlement::lockJob(m_db, jobId);
        if (hasPayments(jobId))
            return;
        runSql(m_db, QStringLiteral("delete from TableTamirat where id=:p1"),
               {{QStringLiteral("p1"), jobId.trimmed()}});
        tx.commit();
        deleted = true;
    });
    return deleted;
}

QStringList JobsRepository::accountNames() const
{
    QSqlQuery query = runSql(m_db, QStringLiteral("select name from TableTamirkar order by name"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
}

QString JobsRepository::accountIdByName(const QString& name) const
{
    // Found however the name was spelled; the exact spelling first.
    QSqlQuery account =
        selectBySpelling(m_db, QStringLiteral("TableTamirkar"), QStringLiteral("name"), name.trimmed());
    return account.next() ? columnText(account, QStringLiteral("id")) : QString();
}

JobsRepository::Wallet JobsRepository::accountWallet(const QString& accountId) const
{
    QSqlQuery query =
        runSql(m_db, QStringLiteral("select amount, str_amount from TableTamirkar where id=:p1"),
               {{QStringLiteral("p1"), idOf(accountId)}});
    if (!query.next())
        return {};
    return {columnInt(query, QStringLiteral("amount")), columnText(query, QStringLiteral("str_amount"))};
}

/*
 * Writes jobs, payments and account customers for a test from small row objects. The setters only
 * change the object and return it for chaining; the database is touched when an add function turns
 * it into a column map and hands it to insertRow. That shared helper builds the statement and
 * returns the new row's id as text.
 */
#include "shoprows.h"

#include "core/solardate.h"
#include "data/sql.h"

namespace {

// Writes the row; returns its id.
QString insertRow(TestEnv& env, const QString& table, const QVariantMap& columns)
{
    QStringList names, markers;
    // Names and markers come from the same pass over the map, so each value lands under its own
    // column.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        markers << QLatin1Char(':') + it.key();
    }
    env.exec(QStringLiteral("insert into %1(%2) values (%3)").arg(table, names.join(','), markers.join(',')),
             columns);
    // Takes the highest id for the new row's, which holds as long as ids grow with every insert.
    return scalar(env.sql(), QStringLiteral("select max(id) from %1").arg(table)).toString();
}

} // namespace

JobRow::JobRow(std::initializer_list<std::pair<QString, QVariant>> columns)
{
    for (const auto& [name, value] : columns)
        m_columns.insert(name, value);
}

JobRow JobRow::priced(qint64 price)
{
    JobRow job{{QStringLiteral("price"), price},
               {QStringLiteral("status"), QStringLiteral("نامشخص")},
               {QStringLiteral("tamirkar_id"), QString()},
               {QStringLiteral("tamirkar_name"), QString()}};
    // Only a flag, since the next code depends on the rows present when the job is written, not
    // when it is described.
    job.m_nextCode = true;
    return job;
}

JobRow& JobRow::account(const QString& id, const QString& name)
{
    m_columns.insert(QStringLiteral("tamirkar_id"), id);
    m_columns.insert(QStringLiteral("tamirkar_name"), name);
    return *this;
}

QString addJob(TestEnv& env, const JobRow& job)
{
    // Works on a copy, so the same priced job can be added twice and gets a fresh code each time.
    QVariantMap columns = job.columns();
    if (job.takesNextCode())
        columns.insert(
            QStringLiteral("code"),
            scalar(env.sql(), QStringLiteral("select coalesce(max(code), 0) + 1 from TableTamirat"))
                .toLongLong());
    return insertRow(env, QStringLiteral("TableTamirat"), columns);
}

PaymentRow& PaymentRow::amount(qint64 toman)
{
    m_amount = toman;
    return *this;
}

PaymentRow& PaymentRow::kind(int kind)
{
    m_kind = kind;
    return *this;
}

PaymentRow& PaymentRow::on(const QString& date)
{
    m_date = date;
    return *this;
}

QString addPayment(TestEnv& env, const PaymentRow& payment)
{
    // The amount goes in twice, as a number and as plain digits: 250000 and "250000". Both come
    // from one field, so they cannot disagree.
    QVariantMap columns{{QStringLiteral("id_tamirat"), payment.m_jobId},
                        {QStringLiteral("typeprice"), payment.m_kind},
                        {QStringLiteral("price"), payment.m_amount},
                        {QStringLiteral("st_price"), QString::number(payment.m_amount)}};
    // Without a date both columns are left out of the insert, so the table's defaults apply.
    if (!payment.m_date.isEmpty()) {
        columns.insert(QStringLiteral("ddate"), payment.m_date);
        // A date that dateKey cannot turn into a key is stored with key 0.
        columns.insert(QStringLiteral("dd"), solar::dateKey(payment.m_date).value_or(0));
    }
    return insertRow(env, QStringLiteral("TablePrice"), columns);
}

AccountRow& AccountRow::phone1(const QString& phone)
{
    m_phone1 = phone;
    return *this;
}

AccountRow& AccountRow::phone2(const QString& phone)
{
    m_phone2 = phone;
    return *this;
}

AccountRow& AccountRow::wallet(qint64 toman)
{
    m_wallet = toman;
    return *this;
}

// Names all five columns in every insert, so the table's defaults for them never apply; the wallet
// is written as number and text from one field.
QString addAccount(TestEnv& env, const AccountRow& account)
{
    return insertRow(env, QStringLiteral("TableTamirkar"),
                     {{QStringLiteral("name"), account.m_name},
                      {QStringLiteral("phone1"), account.m_phone1},
                      {QStringLiteral("phone2"), account.m_phone2},
                      {QStringLiteral("amount"), account.m_wallet},
                      {QStringLiteral("str_amount"), QString::number(account.m_wallet)}});
}

/*
 * Works out who owes money from the jobs in TableTamirat whose status is kDebtor and keeps the
 * result in Tablereport. build() reads the jobs once, adds them up in memory and writes one row
 * per name inside a transaction. rows() then reads the table back, and document() turns those rows
 * into a printable A5 list with a grand total. The table carries the data between build() and
 * rows(), so build() has to run first for the figures to be current.
 */
#include "reports/debtors/debtorsreport.h"

#include "core/money.h"
#include "core/solardate.h"
#include "data/sql.h"
#include "print/tabularlayout.h"
#include "reports/reportkeys.h"

#include <QSet>
#include <QSqlError>

namespace {

const QString kDebtor = QStringLiteral("بدهکار");

// A debtor's jobs are those whose name equals it once the database's trim()
// has taken the spaces, and only the spaces, off both ends.
QString spaceTrimmed(const QString& name)
{
    // Narrows the range from both ends; a name of spaces only ends with from equal to to and gives
    // an empty string. Tabs stay, unlike with QString::trimmed().
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && name.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && name.at(to - 1) == QLatin1Char(' '))
        --to;
    return name.mid(from, to - from);
}

} // namespace

DebtorsReport::KeyRange DebtorsReport::build(const QDate& today, const Progress& progress)
{
    // For fiscal year 1402 the first key is 14020101. The query tests the lower bound against dd
    // and the upper one against dtv.
    const KeyRange range{m_fiscalYear + QStringLiteral("0101"), dateKeyText(solar::text(today))};
    // The delete and the inserts belong to one transaction, so an exception before commit() keeps
    // the earlier rows.
    Transaction transaction(m_db);
    runSql(m_db, QStringLiteral("delete from Tablereport"));
    QSqlQuery jobs =
        runSql(m_db,
               QStringLiteral("select tamirkar_name, customer, mandeh from TableTamirat"
                              " where dd >= :p1 and dtv <= :p2 and status = :p3"
                              " order by tamirkar_name, customer"),
               {{"p1", keyValue(range.fromKey)}, {"p2", keyValue(range.toKey)}, {"p3", kDebtor}});
    // One pass: every job adds its amount to the sums of both its names and
    // names its debtor; the rows then come out in the order the jobs do.
    QHash<QString, qint64> accountSums;
    QHash<QString, qint64> customerSums;
    // Each entry points at one of the two hashes above, so a sum is looked up only after the first
    // loop has filled them. The hashes must outlive this list.
    QVector<Debtor> debtors;
    while (jobs.next()) {
        const QVariant account = jobs.value(0);
        const QVariant customer = jobs.value(1);
        const qint64 mandeh = jobs.value(2).toLongLong();
        if (!account.isNull())
            accountSums[spaceTrimmed(account.toString())] += mandeh;
        if (!customer.isNull())
            customerSums[spaceTrimmed(customer.toString())] += mandeh;
        // The account name wins when a job has both: such a job is listed under the account,
        // though its amount also counts in the customer's sum.
        const QString accountName = account.toString().trimmed();
        const QString customerName = customer.toString().trimmed();
        if (!accountName.isEmpty())
            debtors.append({&accountSums, accountName});
        else
            debtors.append({&customerSums, customerName});
    }
    // Prepared once: a busy year has thousands of debtors.
    QSqlQuery insert(m_db);
    if (!insert.prepare(QStringLiteral("insert into Tablereport(name, price, st_price) values (:p1, :p2, :p3)")))
        throw DbError(insert.lastError().text());
    QSet<QString> written;
    for (int i = 0; i < debtors.size(); ++i) {
        if (progress)
            progress(i + 1, int(debtors.size()));
        const Debtor& debtor = debtors.at(i);
        // One row per name: an account customer and a walk-in customer of the same name share it.
        if (debtor.name.isEmpty() || written.contains(debtor.name))
            continue;
        const qint64 sum = debtor.sums->value(debtor.name);
        if (sum == 0)
            continue;
        // Marked only once a row is due: if the account sum for a name is zero, a later customer
        // entry of that name can still give the row.
        written.insert(debtor.name);
        insert.bindValue(QStringLiteral(":p1"), debtor.name);
        insert.bindValue(QStringLiteral(":p2"), sum);
        insert.bindValue(QStringLiteral(":p3"), money::textOrZero(sum));
        if (!insert.exec())
            throw DbError(insert.lastError().text(), insert.lastError().nativeErrorCode());
    }
    transaction.commit();
    return range;
}

QVector<DebtorsReport::Row> DebtorsReport::rows() const
{
    QVector<Row> rows;
    QSqlQuery query = runSql(m_db, QStringLiteral("select * from Tablereport order by price DESC"));
    while (query.next())
        rows.append({columnText(query, QStringLiteral("name")), columnInt(query, QStringLiteral("price")),
                     columnText(query, QStringLiteral("st_price"))});
    return rows;
}

report::Document DebtorsReport::document(const QVector<Row>& rows) const
{
    report::TabularLayout layout;
    layout.page.size = QPageSize::A5;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.marginsMm = QMarginsF(1, 5, 1, 5);
    layout.columns = {{14.2, QStringLiteral("ردیف"), 12},
                      {141.2, QStringLiteral("نام مشتری"), 12},
                      {38.5, QStringLiteral("مبلغ بدهی"), 12}};
    layout.title = QStringLiteral("لیست بدهی های مشتریان برای سال ") + m_fiscalYear;
    QVector<QStringList> cells;
    qint64 total = 0;
    for (const Row& row : rows) {
        cells.append({row.name, row.sumText});
        total += row.sum;
    }
    // Key 2 is the amount column, counted from zero.
    layout.sums.insert(2, report::totalText(total));
    return report::tabularDocument(layout, std::move(cells));
}

#include "reports/debtors/debtorsreport.h"

#include "app/sharedstate.h"
#include "core/money.h"
#include "core/solardate.h"
#include "data/sql.h"
#include "reports/engine/tabularlayout.h"
#include "reports/reportkeys.h"

namespace {

const QString kDebtor = QStringLiteral("بدهکار");

} // namespace

void DebtorsReport::build(const QDate& today, const Progress& progress)
{
    m_state.ReportFromKey = m_state.FiscalYear + QStringLiteral("0101");
    m_state.ReportToKey = dateKeyText(solar::text(today));
    Transaction transaction(m_db);
    runSql(m_db, QStringLiteral("delete from Tablereport"));
    QSqlQuery jobs = runSql(
        m_db,
        QStringLiteral("select * from TableTamirat where dd >= :p1 and dtv <= :p2 and status = :p3"
                       " order by tamirkar_name, customer"),
        {{"p1", keyValue(m_state.ReportFromKey)}, {"p2", keyValue(m_state.ReportToKey)}, {"p3", kDebtor}});
    QVector<QPair<QString, QString>> debtors; // column that names the debtor, name
    while (jobs.next()) {
        const QString account = columnText(jobs, QStringLiteral("tamirkar_name"));
        const QString customer = columnText(jobs, QStringLiteral("customer"));
        if (!account.isEmpty())
            debtors.append({QStringLiteral("tamirkar_name"), account});
        else if (!customer.isEmpty())
            debtors.append({QStringLiteral("customer"), customer});
        else
            debtors.append(QPair<QString, QString>());
    }
    for (int i = 0; i < debtors.size(); ++i) {
        if (progress)
            progress(i + 1, int(debtors.size()));
        const auto& [column, name] = debtors.at(i);
        if (name.isEmpty())
            continue;
        // One row per name: an account customer and a walk-in customer of the same name share it.
        if (runSql(m_db, QStringLiteral("select * from Tablereport where name = :p1"), {{"p1", name}}).next())
            continue;
        const qint64 sum = debtorSum(column, name);
        if (sum == 0)
            continue;
        runSql(m_db, QStringLiteral("insert into Tablereport(name, price, st_price) values (:p1, :p2, :p3)"),
               {{"p1", name}, {"p2", sum}, {"p3", money::textOrZero(sum)}});
    }
    transaction.commit();
}

qint64 DebtorsReport::debtorSum(const QString& column, const QString& name) const
{
    // `column` is one of two fixed names chosen above, never user text.
    const QString sql =
        QStringLiteral("select sum(mandeh) from TableTamirat where trim(%1) = :p1 and dd >= :p2"
                       " and dtv <= :p3 and status = :p4")
            .arg(column);
    return scalar(m_db, sql,
                  {{"p1", name},
                   {"p2", keyValue(m_state.ReportFromKey)},
                   {"p3", keyValue(m_state.ReportToKey)},
                   {"p4", kDebtor}})
        .toLongLong();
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
    layout.title = QStringLiteral("لیست بدهی های مشتریان برای سال ") + m_state.FiscalYear;
    QVector<QStringList> cells;
    qint64 total = 0;
    for (const Row& row : rows) {
        cells.append({row.name, row.sumText});
        total += row.sum;
    }
    layout.sums.insert(2, report::totalText(total));
    return report::tabularDocument(layout, cells);
}

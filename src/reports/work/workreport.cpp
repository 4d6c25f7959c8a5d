#include "reports/work/workreport.h"

#include "core/bidi.h"
#include "core/searchtext.h"
#include "data/searchsql.h"
#include "data/sql.h"
#include "print/tabularlayout.h"
#include "reports/reportkeys.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace workreport {

const QString kAllStatuses = QStringLiteral("کلیه موارد");

QStringList dateKinds()
{
    return {QStringLiteral("دریافت دستگاه"), QStringLiteral("تعمیر دستگاه"), QStringLiteral("تحویل دستگاه"),
            QStringLiteral("برگشت دستگاه")};
}

QStringList statuses()
{
    return {QStringLiteral("نامشخص"), QStringLiteral("بدهکار"), QStringLiteral("تسویه شده"),
            QStringLiteral("غیرقابل تعمیر"), kAllStatuses};
}

QString rangeProblem(const QString& fromKey, const QString& toKey)
{
    qint64 from = keyValue(fromKey);
    qint64 to = keyValue(toKey);
    if (from == 0 || to == 0)
        return QStringLiteral("لطفا تاریخ ابتدا و انتها را مشخص نمایید");
    if (to < from)
        return QStringLiteral("تاریخ انتها باید از تاریخ ابتدا بزرگتر باشد");
    return QString();
}

QSqlQuery select(const QSqlDatabase& db, const Criteria& criteria)
{
    static const QStringList keyColumns = {QStringLiteral("dd"), QStringLiteral("dt"), QStringLiteral("dtv"),
                                           QStringLiteral("db")};
    const QString keyColumn = keyColumns.value(criteria.dateKind, keyColumns.first());
    // Typed names match by the search rule: a "%" or "_" in them is not a wildcard.
    QString sql =
        QStringLiteral("select * from TableTamirat where %1 >= :from and %1 <= :to"
                       " and %2 like :customer escape '\\'"
                       " and %3 like :account escape '\\'")
            .arg(keyColumn, keyed(QStringLiteral("customer")), keyed(QStringLiteral("tamirkar_name")));
    QVariantMap params{{"from", keyValue(criteria.fromKey)},
                       {"to", keyValue(criteria.toKey)},
                       {"customer", prefixPattern(criteria.customer)},
                       {"account", prefixPattern(criteria.account)}};
    if (criteria.status.trimmed() != kAllStatuses) {
        sql += QStringLiteral(" and status = :status");
        params.insert(QStringLiteral("status"), criteria.status.trimmed());
    }
    if (!searchtext::typedKey(criteria.codePrefix).isEmpty()) {
        sql +=
            QStringLiteral(" and %1 like :code escape '\\'").arg(keyed(QStringLiteral("cast(code as text)")));
        params.insert(QStringLiteral("code"), prefixPattern(criteria.codePrefix));
    }
    return runSql(db, sql, params);
}

QString periodLine(const Period& period)
{
    if (!period.account.isEmpty())
        return QStringLiteral("کارکرد : ") + bidi::isolated(period.account.trimmed()) +
               QStringLiteral(" از تاریخ: ") + period.fromDate + QStringLiteral(" تا تاریخ: ") +
               period.toDate;
    return QStringLiteral(" کارکرد از تاریخ: ") + period.fromDate + QStringLiteral(" تا تاریخ: ") +
           period.toDate;
}

report::Document document(const QSqlQueryModel& model, const Period& period)
{
    report::TabularLayout layout;
    layout.page.size = QPageSize::A4;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.marginsMm = QMarginsF(1, 5, 1, 5);
    layout.columns = {{14.7, QStringLiteral("ردیف"), 12},        {25.0, QStringLiteral("کد دستگاه"), 11},
                      {41.9, QStringLiteral("نام مشتری"), 11},   {34.0, QStringLiteral("تاریخ دریافت"), 11},
                      {33.6, QStringLiteral("تاریخ تعمیر"), 11}, {34.0, QStringLiteral("تاریخ تحویل"), 11},
                      {34.1, QStringLiteral("تاریخ برگشت"), 11}, {33.1, QStringLiteral("مبلغ تعمیر"), 11},
                      {33.5, QStringLiteral("مبلغ مانده"), 11}};
    layout.title = QStringLiteral("گزارش کارکرد");
    layout.periodLine = periodLine(period);

    // Each row read once, its columns found once for all rows.
    const QSqlRecord record = model.record();
    const auto column = [&record](const char* name) { return record.indexOf(QLatin1String(name)); };
    const int code = column("code"), account = column("tamirkar_name"), customer = column("customer"),
              received = column("date_daryaft"), repaired = column("date_tamir"), delivered = column("date_tahvil"),
              returned = column("date_bargasht"), price = column("price"), priceText = column("st_price"),
              mandeh = column("mandeh"), mandehText = column("st_mandeh");
    QVector<QStringList> rows;
    rows.reserve(model.rowCount());
    qint64 priceSum = 0;
    qint64 mandehSum = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
        const auto cell = [&model, r](int c) { return model.index(r, c).data(Qt::EditRole); };
        const auto text = [&cell](int c) { return cell(c).toString().trimmed(); };
        rows.append({text(code), text(account) + QLatin1Char(' ') + text(customer), text(received),
                     text(repaired), text(delivered), text(returned), text(priceText), text(mandehText)});
        priceSum += cell(price).toLongLong();
        mandehSum += cell(mandeh).toLongLong();
    }
    layout.sums.insert(7, report::totalText(priceSum));
    layout.sums.insert(8, report::totalText(mandehSum));
    return report::tabularDocument(layout, std::move(rows));
}

} // namespace workreport

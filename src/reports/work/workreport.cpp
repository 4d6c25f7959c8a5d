#include "reports/work/workreport.h"

#include "core/bidi.h"
#include "core/searchtext.h"
#include "data/searchsql.h"
#include "data/forwardrows.h"
#include "print/tabularlayout.h"
#include "reports/reportkeys.h"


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

namespace {

// Jobs whose `column` begins with the typed name by the search rule: a "%" or
// "_" typed is not a wildcard. No name typed selects every job that has one,
// without keying the name of every job of the year.
void addNameCondition(Statement& selection, const QString& column, const QString& param, const QString& typed)
{
    if (searchtext::typedKey(typed).isEmpty()) {
        selection.sql += QStringLiteral(" and %1 is not null").arg(column);
        return;
    }
    selection.sql += QStringLiteral(" and %1 like :%2 escape '\\'").arg(keyed(column), param);
    selection.params.insert(param, prefixPattern(typed));
}

} // namespace

Statement statement(const Criteria& criteria)
{
    static const QStringList keyColumns = {QStringLiteral("dd"), QStringLiteral("dt"), QStringLiteral("dtv"),
                                           QStringLiteral("db")};
    const QString keyColumn = keyColumns.value(criteria.dateKind, keyColumns.first());
    // The columns in the order of Rows::append.
    Statement selection{
        QStringLiteral("select code, date_daryaft, date_tamir, date_tahvil, date_bargasht, tamirkar_name,"
                       " customer, devicename, st_price, st_mandeh, status, price, mandeh"
                       " from TableTamirat where %1 >= :from and %1 <= :to")
            .arg(keyColumn),
        {{"from", keyValue(criteria.fromKey)}, {"to", keyValue(criteria.toKey)}}};
    addNameCondition(selection, QStringLiteral("customer"), QStringLiteral("customer"), criteria.customer);
    addNameCondition(selection, QStringLiteral("tamirkar_name"), QStringLiteral("account"), criteria.account);
    if (criteria.status.trimmed() != kAllStatuses) {
        selection.sql += QStringLiteral(" and status = :status");
        selection.params.insert(QStringLiteral("status"), criteria.status.trimmed());
    }
    if (!searchtext::typedKey(criteria.codePrefix).isEmpty()) {
        selection.sql +=
            QStringLiteral(" and %1 like :code escape '\\'").arg(keyed(QStringLiteral("cast(code as text)")));
        selection.params.insert(QStringLiteral("code"), prefixPattern(criteria.codePrefix));
    }
    return selection;
}

std::optional<Rows> read(const QSqlDatabase& db, const Criteria& criteria,
                         const report::PageProgress& progress)
{
    // Told often enough for a window to answer its cancel button while the rows come in.
    constexpr int kProgressStep = 4096;
    if (progress && !progress(0, 0))
        return std::nullopt;
    const Statement selection = statement(criteria);
    ForwardRows selected(db, selection.sql, selection.params);
    Rows rows;
    while (selected.next()) {
        rows.append(selected);
        if (progress && rows.size() % kProgressStep == 0 && !progress(rows.size(), 0))
            return std::nullopt;
    }
    return rows;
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

report::Document document(const Rows& rows, const Period& period)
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
    layout.sums.insert(7, report::totalText(rows.priceSum()));
    layout.sums.insert(8, report::totalText(rows.mandehSum()));
    return report::tabularDocument(layout, rows.size(), [rows](int r) {
        const auto text = [&rows, r](Column column) { return rows.text(r, column).toString(); };
        // The account customer and the walk-in customer told apart, as on the receipt.
        return QStringList{text(Code),      bidi::pair(text(Account), text(Customer)),
                           text(Received),  text(Repaired),
                           text(Delivered), text(Returned),
                           text(PriceText), text(MandehText)};
    });
}

} // namespace workreport

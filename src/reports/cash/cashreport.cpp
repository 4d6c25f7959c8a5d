/*
 * Builds the cash-up from the money journal and lays it out as a printed table. read() has the
 * database sum the movements, readSums() adds each sum to its day, its user and the whole, and a
 * single day also gets its movements one by one. document() turns that into rows and column sums,
 * and addTotals() then appends the lines by kind and user to the summary band of the finished
 * table. Totals::add() is the one place that decides which of the four sums an amount belongs to.
 */
#include "reports/cash/cashreport.h"

#include "accounts/payments.h"
#include "core/money.h"
#include "core/solardate.h"
#include "data/sql.h"
#include "print/tabularlayout.h"

#include <QSqlQuery>

namespace cashreport {

using journal::Kind;

// Each case only adds or subtracts the amount, so the sum of several like movements counts the
// same as the movements one by one, which readSums() relies on. A kind that matches no case
// changes nothing.
void Totals::add(Kind kind, int paymentKind, qint64 amount)
{
    switch (kind) {
    case Kind::PaymentDeleted:
        // A deleted payment comes back out of the sum its booking went into: deleting a discount
        // of 50,000 lowers discount by 50,000 and leaves received alone.
        amount = -amount;
        [[fallthrough]];
    case Kind::PaymentBooked:
    case Kind::CounterPayment:
        if (paymentKind == payments::Discount)
            discount += amount;
        else if (paymentKind == payments::FromWallet)
            fromWallet += amount;
        else
            received += amount;
        break;
    case Kind::WalletRaised:
        received += amount;
        break;
    case Kind::WalletLowered:
        givenBack += amount;
        break;
    case Kind::ReturnRemoved:
        // A discount a return removes was never money; it only stops being a discount.
        if (paymentKind == payments::Discount)
            discount -= amount;
        else
            givenBack += amount;
        break;
    case Kind::Opening:
    case Kind::ReturnTransfer:
    case Kind::AccountDeleted:
        // Carried balances and money moved from a job into a wallet pass no till.
        break;
    }
}

bool Totals::operator==(const Totals& other) const
{
    return received == other.received && discount == other.discount && fromWallet == other.fromWallet &&
           givenBack == other.givenBack;
}

namespace {

// The journal summed per day, user and kind: a year of movements folds into a few thousand rows.
void readSums(const QSqlDatabase& db, qint64 fromKey, qint64 toKey, CashUp& cashUp)
{
    QSqlQuery sums =
        runSql(db,
               QStringLiteral("select dd, min(ddate) as ddate, username, kind, typeprice, sum(price) as total"
                              " from TableRooznameh where dd between :p1 and :p2 and kind<>:opening"
                              " group by dd, username, kind, typeprice"
                              " order by dd, username, kind, typeprice nulls first"),
               {{"p1", fromKey}, {"p2", toKey}, {"opening", int(Kind::Opening)}});
    // The query orders by dd first, which keeps a day's rows together, so comparing with the last
    // day is enough. Days without movements get no entry. The list is filled for a single day too,
    // where document() shows the movements instead.
    while (sums.next()) {
        const QString date = columnText(sums, QStringLiteral("ddate"));
        if (cashUp.days.isEmpty() || cashUp.days.last().date != date)
            cashUp.days.append({date, {}});
        const QVariant paymentKind = sums.value(QStringLiteral("typeprice"));
        const Kind kind = Kind(columnInt(sums, QStringLiteral("kind")));
        // toInt() would turn a null into 0, which could pass for a payment kind; -1 keeps a
        // missing one apart.
        const int kindOfRow = paymentKind.isNull() ? -1 : paymentKind.toInt();
        const qint64 total = columnInt(sums, QStringLiteral("total"));
        cashUp.days.last().totals.add(kind, kindOfRow, total);
        cashUp.totals.add(kind, kindOfRow, total);
        cashUp.byUser[columnText(sums, QStringLiteral("username"))].add(kind, kindOfRow, total);
    }
}

QString totalsLine(const Totals& totals)
{
    return QStringLiteral("دریافت: %1     تخفیف: %2     از کیف پول: %3     پس داده شده: %4")
        .arg(report::totalText(totals.received), report::totalText(totals.discount),
             report::totalText(totals.fromWallet), report::totalText(totals.givenBack));
}

// The totals by kind and by user, under the table's sum line.
void addTotals(report::Document& document, const CashUp& cashUp, double widthMm)
{
    constexpr double kLineMm = 8;
    report::Band& band = document.summary;
    // Starts below what the band already holds. Each line adds 8 mm and the end another 2 mm, so
    // two users make three lines and 26 mm.
    double top = band.heightMm;
    const auto line = [&](const QString& text, double points) {
        band.text({0, top, widthMm, kLineMm}, text, points);
        document.table.titleLines << text;
        top += kLineMm;
    };
    line(QStringLiteral("جمع به تفکیک نوع:  ") + totalsLine(cashUp.totals), 11);
    for (auto it = cashUp.byUser.cbegin(); it != cashUp.byUser.cend(); ++it) {
        const QString user = it.key().isEmpty() ? QStringLiteral("(بدون کاربر)") : it.key();
        line(QStringLiteral("کاربر ") + user + QStringLiteral(":  ") + totalsLine(it.value()), 10);
    }
    band.heightMm = top + 2;
}

report::TabularLayout layoutFor(const CashUp& cashUp, const QString& shopName)
{
    report::TabularLayout layout;
    layout.page.size = QPageSize::A4;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.marginsMm = QMarginsF(1, 5, 1, 5);
    layout.title =
        QStringLiteral("گزارش صندوق") + (shopName.isEmpty() ? QString() : QStringLiteral(" - ") + shopName);
    layout.periodLine = cashUp.singleDay() ? QStringLiteral("روز ") + cashUp.fromDate
                                           : QStringLiteral("از تاریخ ") + cashUp.fromDate +
                                                 QStringLiteral(" تا تاریخ ") + cashUp.toDate;
    // The order has to match the cells that document() puts into its rows, which leave out the row
    // number. The widths add up to 284 mm for a single day and 274 mm for a range; with the
    // frame's 5.8 mm offset the wider table reaches 289.8 mm of the 295 mm between the margins.
    if (cashUp.singleDay())
        layout.columns = {{14.0, QStringLiteral("ردیف"), 11},       {20.0, QStringLiteral("ساعت"), 11},
                          {30.0, QStringLiteral("کاربر"), 11},      {22.0, QStringLiteral("کد کار"), 11},
                          {55.0, QStringLiteral("مشتری ثابت"), 11}, {70.0, QStringLiteral("شرح"), 11},
                          {38.0, QStringLiteral("مبلغ"), 11},       {35.0, QStringLiteral("موجودی کیف"), 11}};
    else
        layout.columns = {
            {14.0, QStringLiteral("ردیف"), 11},       {36.0, QStringLiteral("تاریخ"), 11},
            {56.0, QStringLiteral("دریافت"), 11},     {56.0, QStringLiteral("تخفیف"), 11},
            {56.0, QStringLiteral("از کیف پول"), 11}, {56.0, QStringLiteral("پس داده شده"), 11}};
    return layout;
}

} // namespace

CashUp read(const QSqlDatabase& db, const QString& fromDate, const QString& toDate)
{
    CashUp cashUp;
    // Trimmed because singleDay() compares the two texts: a stray space would turn one day into a
    // range, as would the same day written in two ways.
    cashUp.fromDate = fromDate.trimmed();
    cashUp.toDate = toDate.trimmed();
    // The dates must be valid, since an unreadable one becomes key 0 and raises no error here.
    const qint64 fromKey = solar::dateKey(cashUp.fromDate).value_or(0);
    const qint64 toKey = solar::dateKey(cashUp.toDate).value_or(0);
    readSums(db, fromKey, toKey, cashUp);
    if (cashUp.singleDay())
        cashUp.movements = journal::between(db, fromKey, toKey);
    return cashUp;
}

report::Document document(const CashUp& cashUp, const QString& shopName)
{
    report::TabularLayout layout = layoutFor(cashUp, shopName);
    QVector<QStringList> rows;
    if (cashUp.singleDay()) {
        rows.reserve(cashUp.movements.size());
        // A movement without a balance leaves its cell empty, which keeps it apart from a balance
        // of zero.
        for (const journal::Movement& m : cashUp.movements)
            rows.append({m.time, m.user, m.jobCode, m.accountName, m.kindText(), money::textOrZero(m.amount),
                         m.balance ? money::textOrZero(*m.balance) : QString()});
        // The rows mix kinds that are no money in the till (discounts, wallet payments), so the
        // day's total is what the till holds: money taken less money given back.
        layout.sums = {{5, QStringLiteral("دریافت منهای پس داده شده")},
                       {6, report::totalText(cashUp.totals.received - cashUp.totals.givenBack)}};
    } else {
        rows.reserve(cashUp.days.size());
        for (const Day& day : cashUp.days)
            rows.append({day.date, money::textOrZero(day.totals.received),
                         money::textOrZero(day.totals.discount), money::textOrZero(day.totals.fromWallet),
                         money::textOrZero(day.totals.givenBack)});
        // Sums are keyed by column, and column 0 is the row number, so the first money column is 2
        // although its cell comes second in the row, at index 1. The single day counts the same
        // way: its caption stands under the description and its total under the amount, where
        // 900,000 received and 150,000 given back print as 750,000.
        layout.sums = {{2, report::totalText(cashUp.totals.received)},
                       {3, report::totalText(cashUp.totals.discount)},
                       {4, report::totalText(cashUp.totals.fromWallet)},
                       {5, report::totalText(cashUp.totals.givenBack)}};
    }
    report::Document document = report::tabularDocument(layout, std::move(rows));
    // The totals lines reach from the left margin to the table's right edge, so the frame's offset
    // is added to the column widths.
    double width = 0;
    for (const auto& column : layout.columns)
        width += column.widthMm;
    addTotals(document, cashUp, width + layout.frameLeftMm);
    return document;
}

} // namespace cashreport

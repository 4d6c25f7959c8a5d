/*
 * Sums fees and costs per month or day of a fiscal year and draws them as a bar chart. build()
 * replaces the content of TableNemodar with one row per bar, bars() reads the rows back, and
 * document() draws the bars it is given. The table is the only link between build() and bars(), so
 * it holds one chart at a time. document() has to get the period that build() ran with, or title
 * and labels will not fit the bars.
 */
#include "reports/chart/performancechart.h"

#include "core/digits.h"
#include "core/solardate.h"
#include "data/sql.h"
#include "print/barchartpicture.h"

namespace {

// A month's bar reaches day 30 of Esfand in every year, leap or not: a key
// beyond the month's last day is never lost from the year's total.
int lastKeyDayOf(int month)
{
    return month <= 6 ? 31 : 30;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// For the months, the position in this list is the period: 0 to 11, which build() and document()
// turn into month 1 to 12.
QStringList PerformanceChart::periods()
{
    QStringList items;
    for (int month = 1; month <= 12; ++month)
        items << solar::monthName(month);
    return items << QStringLiteral("کل سال");
}

QStringList PerformanceChart::profits()
{
    return {QStringLiteral("خالص"), QStringLiteral("ناخالص")};
}

void PerformanceChart::build(int period, Profit profit, const Progress& progress)
{
    const qint64 year = m_fiscalYear.toLongLong() * 10000;
    // Clearing and refilling share one transaction, so the new bars replace the old ones in a
    // single commit.
    Transaction transaction(m_db);
    runSql(m_db, QStringLiteral("delete from TableNemodar"));
    if (period == kWholeYear) {
        for (int month = 1; month <= 12; ++month) {
            if (progress)
                progress(month, 12);
            // Date keys hold year, month and day in one number: month 7 of 1403 runs from 14030701
            // to 14030701 + 30 - 1 = 14030730.
            const qint64 first = year + month * 100 + 1;
            appendBar(month, solar::monthName(month),
                      barValue(first, first + lastKeyDayOf(month) - 1, profit));
        }
    } else {
        const int month = period + 1;
        // One bar per day the month really has in the fiscal year.
        const int days = solar::daysInMonth(m_fiscalYear.toInt(), month);
        for (int day = 1; day <= days; ++day) {
            if (progress)
                progress(day, days);
            const qint64 key = year + month * 100 + day;
            appendBar(day, twoDigits(month) + QLatin1Char('/') + twoDigits(day), barValue(key, key, profit));
        }
    }
    transaction.commit();
}

qint64 PerformanceChart::barValue(qint64 fromKey, qint64 toKey, Profit profit) const
{
    // 64-bit sums: a busy month's takings above 2,147,483,647 toman are a real figure.
    QSqlQuery sums = runSql(m_db,
                            QStringLiteral("select coalesce(sum(hazineh), 0), coalesce(sum(price), 0)"
                                           " from TableTamirat where dt >= :p1 and dt <= :p2"),
                            {{"p1", fromKey}, {"p2", toKey}});
    // A sum without grouping gives exactly one row, and coalesce fills it with zeros when no
    // record falls in the range, so the result of next() is not tested.
    sums.next();
    const qint64 costs = sums.value(0).toLongLong();
    const qint64 fees = sums.value(1).toLongLong();
    // Net can fall below zero: fees of 1,000,000 against costs of 1,200,000 give -200,000.
    return profit == Profit::Net ? fees - costs : fees;
}

void PerformanceChart::appendBar(int number, const QString& label, qint64 value)
{
    runSql(m_db, QStringLiteral("insert into TableNemodar(R, lab, val) values (:p1, :p2, :p3)"),
           {{"p1", QString::number(number)}, {"p2", label}, {"p3", value}});
}

QVector<PerformanceChart::Bar> PerformanceChart::bars() const
{
    QVector<Bar> bars;
    // The order comes from ID and not from R, which is passed as text, where "10" sorts before
    // "2". build() therefore has to insert the bars in chart order.
    QSqlQuery query = runSql(m_db, QStringLiteral("select * from TableNemodar order by ID"));
    while (query.next())
        bars.append({columnText(query, QStringLiteral("R")), columnText(query, QStringLiteral("lab")),
                     columnInt(query, QStringLiteral("val"))});
    return bars;
}

report::Document PerformanceChart::document(const QVector<Bar>& bars, int period, DigitSystem digits) const
{
    report::Document document;
    document.digits = digits;
    document.page.size = QPageSize::A4;
    document.page.orientation = QPageLayout::Landscape;
    document.page.marginsMm = QMarginsF(1, 1, 1, 1);
    // The 297 mm of a landscape A4 page less the two side margins of 1 mm; a change of the margins
    // has to be made here too.
    const double width = 297 - 2;
    const QString second = period == kWholeYear
                               ? QStringLiteral("نمودار کارکرد سال ") + m_fiscalYear
                               : QStringLiteral("نمودار کارکرد ") + solar::monthName(period + 1) +
                                     QLatin1Char(' ') + m_fiscalYear;
    document.header.heightMm = 26;
    document.header.text({0, 0, width, 10}, m_shopName, 12, Qt::AlignCenter);
    document.header.text({0, 12, width, 10}, second, 12, Qt::AlignCenter);
    document.header.text({5, 0, 60, 10}, report::kPrintDateLine, 12, Qt::AlignLeft | Qt::AlignVCenter);
    document.header.text({5, 12, 50, 10}, report::kPageLine, 12, Qt::AlignLeft | Qt::AlignVCenter);
    QVector<BarChartPicture::Bar> drawn;
    // Under a day's bar its day and month as a reader says them ("15 مهر");
    // the table keeps the stored label.
    for (const Bar& bar : bars)
        drawn.append(
            {period == kWholeYear ? bar.label : bar.number + QLatin1Char(' ') + solar::monthName(period + 1),
             bar.value});
    report::Band chart;
    // With the 26 mm header this takes 179 mm of the 208 mm between the margins, so the chart fits
    // on one page. Its picture keeps (295 - 287) / 2 = 4 mm free on each side.
    chart.heightMm = 153;
    chart.picture({(width - 287) / 2, 0, 287, 153}, BarChartPicture(drawn, digits));
    document.setOnlyRow(chart);
    return document;
}

/*
 * Checks the shop's profit chart as bars computed from jobs in the database, as text on the
 * printed page and as painted pixels. The chart tests fill a fresh TestEnv, construct a
 * PerformanceChart and call build(period, profit) first; bars() then gives that build's result,
 * and document() prints the bars handed to it. The dialog test takes the same path through the
 * form's combo boxes, with a recording preview standing in for the window. The drawing test needs
 * no database and paints made-up bars. A period is a month from 0 (Farvardin) to 11 (Esfand), or
 * kWholeYear.
 */
#include "data/sql.h"
#include "digitcheck.h"
#include "pdftext.h"
#include "print/barchartpicture.h"
#include "recordingpreview.h"
#include "reports/chart/performancechart.h"
#include "reports/ui/formnemodar.h"
#include "shoprows.h"
#include "testenv.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using Profit = PerformanceChart::Profit;
// QTest keeps the values of a data column in QVariants, so the enum used by addColumn<Profit> is
// made known to the meta-type system here. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PerformanceChart::Profit)

namespace {

// A repaired job: fee and cost booked on the repair day `dt`.
void repaired(TestEnv& env, QVariant dt, qint64 price, qint64 cost)
{
    // Callers pass dt as one eight-digit number, year then month then day: 14030715 is 15 Mehr
    // 1403.
    addJob(env, {{"dt", dt}, {"price", price}, {"hazineh", cost}, {"status", "بدهکار"}});
}

// Keeps the order of the bars, so comparing the result with a list checks their sequence as well
// as their names.
QStringList labels(const QVector<PerformanceChart::Bar>& bars)
{
    QStringList result;
    for (const auto& bar : bars)
        result << bar.label;
    return result;
}

// Gives the first bar with this label, or -1 when there is none. A bar that exists but is empty
// gives 0, so a missing bar and a bar without takings stay apart as long as no case expects -1.
qint64 valueOf(const QVector<PerformanceChart::Bar>& bars, const QString& label)
{
    for (const auto& bar : bars) {
        if (bar.label == label)
            return bar.value;
    }
    return -1;
}

// Compared next to a single bar's value, the sum shows whether money also landed in some other
// bar.
qint64 total(const QVector<PerformanceChart::Bar>& bars)
{
    qint64 sum = 0;
    for (const auto& bar : bars)
        sum += bar.value;
    return sum;
}

} // namespace

// Qt Test runs a slot once for each row made by the slot of the same name ending in _data, and
// slots without such a partner once. The database tests build their own TestEnv inside the slot,
// so jobs added for one row are not there for the next.
class TestPerformanceChart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barsOfPeriod_data();
    void barsOfPeriod();
    void values_data();
    void values();
    void rebuiltFromScratch();
    void printedTitles_data();
    void printedTitles();
    void dialogShowsProgressAndKeepsProfit();
    void barsDrawnWithRoundedEnds();
    void scaleOnBothSidesWithoutValueMarks();
};

void TestPerformanceChart::barsOfPeriod_data()
{
    // The expected labels are spelled out here instead of being taken from the chart: month names
    // for the year, "month/day" for a single month.
    QTest::addColumn<QString>("fiscalYear");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("expected");
    QStringList months{"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور",
                       "مهر",     "آبان",     "آذر",   "دی",  "بهمن",  "اسفند"};
    QStringList mehr, farvardin, esfand;
    for (int day = 1; day <= 31; ++day) {
        // Days are padded to two digits, so day 7 of Farvardin becomes "01/07".
        const QString dd = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
        farvardin << "01/" + dd;
        // Mehr and Esfand stop at 30 while Farvardin goes on to 31. The rows for a 29-day Esfand
        // cut the last entry off again with mid(0, 29), which drops "12/30".
        if (day <= 30) {
            mehr << "07/" + dd;
            esfand << "12/" + dd;
        }
    }
    QTest::newRow("whole year") << "1403" << PerformanceChart::kWholeYear << months;
    QTest::newRow("Farvardin, 31 days") << "1403" << 0 << farvardin;
    QTest::newRow("Mehr, 30 days") << "1403" << 6 << mehr;
    QTest::newRow("Esfand of a leap year, 30 days") << "1403" << 11 << esfand;
    QTest::newRow("Esfand of a common year, 29 days") << "1404" << 11 << esfand.mid(0, 29);
    // 1436 is leap in the official calendar, 1437 only by the 33-year rule.
    QTest::newRow("Esfand of 1436, 30 days") << "1436" << 11 << esfand;
    QTest::newRow("Esfand of 1437, 29 days") << "1437" << 11 << esfand.mid(0, 29);
}

void TestPerformanceChart::barsOfPeriod()
{
    QFETCH(QString, fiscalYear);
    QFETCH(int, period);
    QFETCH(QStringList, expected);
    TestEnv env;
    // Set before the chart is made, because the chart is given its year in the constructor.
    env.state.FiscalYear = fiscalYear;
    PerformanceChart chart(env.state.FiscalYear, env.state.ShopName, env.sql());
    // No job was added, so this also proves that days and months without takings still get their
    // bar.
    chart.build(period, Profit::Net);
    const auto bars = chart.bars();
    QCOMPARE(labels(bars), expected);
    // The number is the bar's position counted from 1, as text, whatever the label says: "07/01"
    // has number "1", and so has Farvardin in the whole year.
    for (int i = 0; i < bars.size(); ++i)
        QCOMPARE(bars.at(i).number, QString::number(i + 1));
    QCOMPARE(total(bars), 0);
}

void TestPerformanceChart::values_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<Profit>("profit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qint64>("expected");
    // The total is kept beside the single value because one right bar proves little by itself: for
    // 07/14 the bar must be 0 while the total stays 500,000, so the money is in the month but on
    // another day.
    QTest::addColumn<qint64>("expectedTotal");
    // Fixture: Mehr 15th fee 500,000 cost 200,000; a returned job (dt 0) and a job not yet repaired.
    QTest::newRow("gross month") << PerformanceChart::kWholeYear << Profit::Gross << "مهر" << qint64(500000)
                                 << qint64(500000);
    // Net is fee less cost: 500,000 - 200,000 = 300,000.
    QTest::newRow("net month") << PerformanceChart::kWholeYear << Profit::Net << "مهر" << qint64(300000)
                               << qint64(300000);
    QTest::newRow("net day") << 6 << Profit::Net << "07/15" << qint64(300000) << qint64(300000);
    QTest::newRow("gross day") << 6 << Profit::Gross << "07/15" << qint64(500000) << qint64(500000);
    QTest::newRow("neighbour day empty") << 6 << Profit::Gross << "07/14" << qint64(0) << qint64(500000);
    QTest::newRow("other month empty") << 7 << Profit::Gross << "08/15" << qint64(0) << qint64(0);
}

void TestPerformanceChart::values()
{
    QFETCH(int, period);
    QFETCH(Profit, profit);
    QFETCH(QString, label);
    QFETCH(qint64, expected);
    QFETCH(qint64, expectedTotal);
    TestEnv env;
    repaired(env, 14030715, 500000, 200000);
    // Its db lies on the same day as the counted job, and its cost of 50,000 would pull the net
    // figure down to 250,000 if the chart took it in.
    addJob(env, {{"dt", 0}, {"price", 0}, {"hazineh", 50000}, {"status", "غیرقابل تعمیر"}, {"db", 14030715}});
    // Has the day in dd and names no dt. Counted by mistake, its price would turn the gross
    // 500,000 into 500,900.
    addJob(env, {{"dd", 14030715}, {"status", "نامشخص"}, {"price", 900}});
    PerformanceChart chart(env.state.FiscalYear, env.state.ShopName, env.sql());
    chart.build(period, profit);
    const auto bars = chart.bars();
    QCOMPARE(valueOf(bars, label), expected);
    QCOMPARE(total(bars), expectedTotal);
}

void TestPerformanceChart::rebuiltFromScratch()
{
    TestEnv env;
    // The three jobs sit on the edges of the months: the first and the 31st of Farvardin belong
    // together, the first of Ordibehesht to the next bar. The first fee is above 2,147,483,647,
    // the largest signed 32-bit number, and the second job alone is a loss of 13.
    repaired(env, 14030101, 3000000000, 1000);
    repaired(env, 14030131, 7, 20);
    repaired(env, 14030201, 1, 0);
    PerformanceChart chart(env.state.FiscalYear, env.state.ShopName, env.sql());
    // The first build differs from the second in both period and profit kind, so anything left
    // over from it would show in the bars.
    chart.build(0, Profit::Gross);
    chart.build(PerformanceChart::kWholeYear, Profit::Net);
    const auto bars = chart.bars();
    QCOMPARE(bars.size(), 12);
    // Takings beyond 32 bits are a real figure; costs above fees stay negative.
    QCOMPARE(valueOf(bars, "فروردین"), qint64(3000000000) + 7 - 1000 - 20);
    QCOMPARE(valueOf(bars, "اردیبهشت"), qint64(1));
    // Twelve rows for twelve months. Had the 31 day rows of the first build stayed in the table,
    // there would be 43.
    QCOMPARE(scalar(env.sql(), "select count(*) from TableNemodar").toInt(), 12);
}

void TestPerformanceChart::printedTitles_data()
{
    QTest::addColumn<bool>("persian");
    // Each list holds the title, three day captions, the page line and one step of the scale. The
    // step 400,000 is not the value of the bar, which is 500,000. The Persian row also expects the
    // Persian thousands separator in place of the comma.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Persian digits")
        << true
        << QStringList{"نمودار کارکرد مهر ۱۴۰۳", "۱۵ مهر", "۱ مهر", "۳۰ مهر", "صفحه ۱ از ۱", "۴۰۰٬۰۰۰"};
    QTest::newRow("Latin digits")
        << false
        << QStringList{"نمودار کارکرد مهر 1403", "15 مهر", "1 مهر", "30 مهر", "صفحه 1 از 1", "400,000"};
}

// The titles, the days under the bars and the scale, all in the shop's digits.
void TestPerformanceChart::printedTitles()
{
    QFETCH(bool, persian);
    QFETCH(QStringList, expected);
    TestEnv env;
    env.state.ShopName = "تعمیرگاه نمونه";
    repaired(env, 14030715, 500000, 0);
    PerformanceChart chart(env.state.FiscalYear, env.state.ShopName, env.sql());
    chart.build(6, Profit::Gross);
    const report::Document month =
        chart.document(chart.bars(), 6, persian ? DigitSystem::Persian : DigitSystem::Latin);
    const QString text = pdftext::text(month);
    QVERIFY2(text.contains(QStringLiteral("تعمیرگاه نمونه")), qPrintable(text));
    for (const QString& phrase : expected)
        QVERIFY2(text.contains(phrase), qPrintable(phrase + " missing from:\n" + text));
    // The phrases above would be found even if other parts of the page used the wrong digits, so
    // the page as a whole is checked too.
    QVERIFY2(foreignDigits(text, persian ? DigitSystem::Persian : DigitSystem::Latin).isEmpty(),
             qPrintable(text));
    // A day is named by its Persian day and month, not by the stored "07/15".
    QVERIFY2(!text.contains(QStringLiteral("07/")), qPrintable(text));
    QCOMPARE(pdftext::pageCount(month), 1);
    // The second title line sits 12 mm below the first.
    double first = -1, second = -1;
    // One word stands for each title line: the last word of the shop name for the first, "کارکرد"
    // for the second. Both variables stay at -1 when their word is not found, which is checked
    // before the distance is taken.
    for (const auto& word : pdftext::words(month)) {
        if (word.text == QStringLiteral("نمونه"))
            first = word.mm.top();
        if (word.text == QStringLiteral("کارکرد"))
            second = word.mm.top();
    }
    QVERIFY(first >= 0 && second >= 0);
    // The tops of the words are compared, not those of the title boxes, hence the slack: distances
    // between 10.5 and 13.5 mm pass.
    QVERIFY2(qAbs(second - first - 12) < 1.5, qPrintable(QString::number(second - first)));

    chart.build(PerformanceChart::kWholeYear, Profit::Gross);
    // No digit system is passed this time, and the title is expected with Latin digits.
    const QString year = pdftext::text(chart.document(chart.bars(), PerformanceChart::kWholeYear));
    QVERIFY2(year.contains(QStringLiteral("نمودار کارکرد سال 1403")), qPrintable(year));
    QVERIFY(year.contains(QStringLiteral("اسفند")));
}

void TestPerformanceChart::dialogShowsProgressAndKeepsProfit()
{
    TestEnv env;
    repaired(env, 14030715, 500000, 200000);
    // The dialog writes the choice back into this variable, which is declared first so that it
    // outlives both dialogs.
    int profitChoice = 0;
    RecordingPreview preview;
    FormNemodar dialog(env.ctx, profitChoice);
    // Has to be in place before the print button is clicked, since the click goes straight on to
    // the preview.
    dialog.setPreview(&preview);
    dialog.show();
    auto* period = dialog.findChild<QComboBox*>("ComboBox2");
    auto* profit = dialog.findChild<QComboBox*>("ComboBox1");
    QVERIFY(period && profit);
    QCOMPARE(period->currentText(), QString("فروردین"));
    // The period constant doubles as the index in this combo box, so the order of its entries must
    // follow the chart's periods.
    period->setCurrentIndex(PerformanceChart::kWholeYear);
    profit->setCurrentIndex(1);
    QString captionDuringPreview;
    // The caption can be read only while the preview is up, as the dialog has cleared its title by
    // the time click() returns. "12/12" stands for the twelve months of the whole year.
    preview.onShow = [&] { captionDuringPreview = dialog.windowTitle(); };
    dialog.findChild<QPushButton*>("Bitbtn2")->click();
    QCOMPARE(preview.documents.size(), 1);
    QCOMPARE(preview.zooms.first(), 94);
    QCOMPARE(captionDuringPreview, QString("درصد پیشرفت 12/12"));
    QCOMPARE(dialog.windowTitle(), QString());
    // After printing, the period falls back to the first month while the profit choice stays.
    QCOMPARE(period->currentIndex(), 0);
    QCOMPARE(profitChoice, 1);
    QVERIFY(pdftext::text(preview.documents.first()).contains("نمودار کارکرد سال 1403"));

    // A new showing keeps gross.
    FormNemodar again(env.ctx, profitChoice);
    // The second dialog gets the same variable, now 1, and must open on the entry with that index
    // instead of the first one.
    QCOMPARE(again.findChild<QComboBox*>("ComboBox1")->currentText(), QString("ناخالص"));
}

namespace {

// Leaves room for a faint tint from smoothed edges: 246 in all three channels passes, 245 in one
// of them does not.
bool isWhite(QColor colour)
{
    return colour.red() > 245 && colour.green() > 245 && colour.blue() > 245;
}

// Where the gradient from the bar's own colour to dark blue stands at `t` (0 top, 1 bottom).
bool nearGradient(QColor pixel, QColor from, double t)
{
    const QColor to(43, 64, 107);
    // Straight-line mix of one channel. With a red of 200 at the top, t = 0.1 gives 200 + (43 -
    // 200) * 0.1 = 184.3, and pixels from 171 to 198 pass.
    const auto mix = [&](int a, int b) { return a + (b - a) * t; };
    return qAbs(pixel.red() - mix(from.red(), to.red())) < 14 &&
           qAbs(pixel.green() - mix(from.green(), to.green())) < 14 &&
           qAbs(pixel.blue() - mix(from.blue(), to.blue())) < 14;
}

} // namespace

void TestPerformanceChart::barsDrawnWithRoundedEnds()
{
    // The first bar, 100,000, is the unit the others are measured by: the sixth is set to twenty
    // times as much and the third to a loss three times as large, so heights can be checked as
    // ratios without knowing the scale.
    QVector<BarChartPicture::Bar> bars;
    for (int month = 1; month <= 12; ++month)
        bars.append({QString::number(month), month * 100000});
    bars[5].value = 2000000;
    bars[2].value = -300000;
    const BarChartPicture picture(bars);
    QImage image(1168, 632, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Leaves 10 pixels free on all four sides of the image. The same box goes to the painter and
    // to barRects, so the rectangles can be used as pixel positions.
    const QRectF box(10, 10, 1148, 612);
    QPainter painter(&image);
    picture(painter, box);
    // Painting must be finished before pixels are read from the image.
    painter.end();

    const QVector<QRectF> rects = picture.barRects(box);
    QCOMPARE(rects.size(), 12);
    // Positive only when the first bar stands to the right of the second.
    const double slot = rects.at(0).center().x() - rects.at(1).center().x();
    QVERIFY(slot > 0);
    for (int i = 0; i < rects.size(); ++i) {
        QVERIFY(box.contains(rects.at(i)));
        // In order from the right, each 85 % of an equal slot.
        if (i > 0)
            QVERIFY(qAbs(rects.at(i - 1).center().x() - rects.at(i).center().x() - slot) < 0.5);
        QVERIFY(qAbs(rects.at(i).width() / slot - 0.85) < 0.01);
    }
    // The first bar is a gain, so its lower edge lies on the zero line.
    const double zero = rects.at(0).bottom();
    QVERIFY(qAbs(rects.at(5).height() / rects.at(0).height() - 20) < 0.5);
    // The loss goes down from the zero line.
    QVERIFY(qAbs(rects.at(2).top() - zero) < 0.5);
    QVERIFY(qAbs(rects.at(2).height() / rects.at(0).height() - 3) < 0.1);

    const QRectF tall = rects.at(5);
    const auto pixel = [&](double x, double y) { return image.pixelColor(qFloor(x), qFloor(y)); };
    // Rounded: the corners of the tall bar show the white ground, its edges and middle the bar.
    QVERIFY2(isWhite(pixel(tall.left() + 1.5, tall.top() + 1.5)), "top left corner");
    QVERIFY2(isWhite(pixel(tall.right() - 1.5, tall.top() + 1.5)), "top right corner");
    // At half height the same distance from the left edge is coloured, so the white corners come
    // from rounding and not from a bar narrower than its rectangle.
    QVERIFY(!isWhite(pixel(tall.left() + 1.5, tall.center().y())));
    QVERIFY(!isWhite(pixel(tall.center().x(), tall.top() + 1.5)));
    // Each bar starts from its own palette colour and fades to dark blue.
    for (int i : {0, 1, 4, 5, 11}) {
        const QRectF& bar = rects.at(i);
        // Sampled on the centre line at a tenth and nine tenths of the height, away from the
        // rounded corners.
        const QColor top = pixel(bar.center().x(), bar.top() + bar.height() * 0.1);
        const QColor bottom = pixel(bar.center().x(), bar.top() + bar.height() * 0.9);
        QVERIFY2(nearGradient(top, BarChartPicture::colour(i), 0.1),
                 qPrintable(QString::number(i) + top.name()));
        QVERIFY2(nearGradient(bottom, BarChartPicture::colour(i), 0.9), qPrintable(bottom.name()));
    }
    // Without this, one colour shared by all bars would pass the gradient checks.
    QVERIFY(BarChartPicture::colour(0) != BarChartPicture::colour(1));
}

void TestPerformanceChart::scaleOnBothSidesWithoutValueMarks()
{
    TestEnv env;
    repaired(env, 14030715, 500000, 0);
    PerformanceChart chart(env.state.FiscalYear, env.state.ShopName, env.sql());
    chart.build(PerformanceChart::kWholeYear, Profit::Gross);
    const auto words = pdftext::words(chart.document(chart.bars(), PerformanceChart::kWholeYear));
    QList<double> zeros;
    double mehr = -1, farvardin = -1, esfand = -1;
    for (const auto& word : words) {
        // The bar's value is never written on the chart.
        QVERIFY2(!word.text.contains(QStringLiteral("500000")) &&
                     !word.text.contains(QStringLiteral("500,000")),
                 qPrintable(word.text));
        // The whole word must be "0"; the zeros inside "100,000" do not count.
        if (word.text == QStringLiteral("0"))
            zeros << word.mm.center().x();
        if (word.text == QStringLiteral("مهر"))
            mehr = word.mm.center().x();
        if (word.text == QStringLiteral("فروردین"))
            farvardin = word.mm.center().x();
        if (word.text == QStringLiteral("اسفند"))
            esfand = word.mm.center().x();
    }
    // The scale starts at 0 beside both the first and the last bar.
    QCOMPARE(zeros.size(), 2);
    std::sort(zeros.begin(), zeros.end());
    // The limits mirror each other on the 297 mm width of landscape A4: 297 - 30 = 267.
    QVERIFY2(zeros.first() < 30 && zeros.last() > 267, qPrintable(QString::number(zeros.last())));
    // The year runs right to left: Farvardin at the right, Mehr the seventh of twelve from there.
    QVERIFY2(farvardin > mehr && mehr > esfand && farvardin > 230,
             qPrintable(QString("%1 %2 %3").arg(farvardin).arg(mehr).arg(esfand)));
    // The seventh of twelve slots from the right is the first one past the middle of the page, so
    // its centre lies a little to the left of 148.5 mm.
    QVERIFY2(mehr > 107 && mehr < 149, qPrintable(QString::number(mehr)));

    // A month without takings still has a readable scale: no step printed twice.
    chart.build(7, Profit::Gross);
    // The only job is in Mehr, so Aban has nothing but zeros. A scale up to 1 in thirds, printed
    // as whole numbers, would read 0, 0, 1, 1.
    QStringList leftScale;
    // Nothing on the page but what a reader sees: no hidden or cut labels.
    QVERIFY(!pdftext::text(chart.document(chart.bars(), 7)).contains(QStringLiteral("...")));
    const QVector<pdftext::Word> words7 = pdftext::words(chart.document(chart.bars(), 7));
    // Neither the header's page line nor the days under the bars ("30 آبان", the lowest line) are steps of
    // the scale.
    double daysTop = 0;
    // The month's name can occur higher up on the page as well, so the lowest one is taken;
    // distances grow downwards.
    for (const auto& word : words7)
        if (word.text == QStringLiteral("آبان"))
            daysTop = qMax(daysTop, word.mm.top());
    for (const auto& word : words7) {
        // Starts below the header and ends above the captions of the days.
        const bool inScale = word.mm.top() > 26 && word.mm.top() < daysTop;
        if (word.mm.center().x() < 30 && inScale &&
            QRegularExpression(QStringLiteral("^[0-9,]+$")).match(word.text).hasMatch())
            leftScale << word.text;
    }
    // Makes sure steps were found at all, because an empty list has no duplicates either.
    QVERIFY2(leftScale.size() >= 3, qPrintable(leftScale.join(" ")));
    QCOMPARE(QSet<QString>(leftScale.begin(), leftScale.end()).size(), leftScale.size());
}

// The slots are declared in a class inside this .cpp, so the moc output has to be included after
// it.
QTEST_MAIN(TestPerformanceChart)
#include "tst_performancechart.moc"

/*
 * Checks the list of debtors, which is built into Tablereport from the delivered, unpaid jobs of
 * the fiscal year and then read back for printing. Small job lists pin down which jobs count and
 * under which name; a slow reference builder in the test then has to agree with the real one on
 * hundreds of mixed jobs. The last tests run the report's screen function and follow the caption,
 * the preview and the end date. Both builders write the same table, so whatever one produced must
 * be read before the other runs.
 */
#include "app/screens.h"
#include "core/money.h"
#include "data/sql.h"
#include "pdftext.h"
#include "recordingpreview.h"
#include "reports/debtors/debtorsreport.h"
#include "reports/ui/debtorsscreen.h"
#include "shoprows.h"
#include "testenv.h"

#include <QtTest>

using Rows = QVector<QPair<QString, qint64>>;
// The alias is needed here: the comma inside the template's arguments would split them into two
// macro arguments.
Q_DECLARE_METATYPE(Rows)

namespace {

const QString kDebtor = QStringLiteral("بدهکار");

// A delivered debtor job of this fiscal year unless the test says otherwise.
QVariantMap job(const QString& account, const QString& customer, qint64 mandeh)
{
    // Dates are solar days written as yyyymmdd numbers, so comparing numbers compares days.
    // Received on 14030210 and delivered on 14030301, the job lies within the year's start
    // 14030101 and the test day 14030818.
    return {{"tamirkar_name", account}, {"customer", customer}, {"mandeh", mandeh},
            {"status", kDebtor},        {"dd", 14030210},       {"dtv", 14030301}};
}

// The map is taken by value, so the caller's job stays as it was; insert replaces the column if it
// is already there.
QVariantMap with(QVariantMap columns, const QString& name, const QVariant& value)
{
    columns.insert(name, value);
    return columns;
}

// The report as it was first built: one sum query per debtor over the whole
// year, Tablereport itself telling which names already have their row.
void buildPerDebtor(TestEnv& env)
{
    const QVariantMap range{{"p1", 14030101}, {"p2", 14030818}, {"p3", kDebtor}};
    env.exec("delete from Tablereport");
    // The order decides who owns a name: jobs without an account come first, so a walk-in customer
    // claims a name before an account of the same name does. A job not delivered has a null dtv,
    // fails the comparison and drops out.
    QSqlQuery jobs = env.exec("select * from TableTamirat where dd >= :p1 and dtv <= :p2 and status = :p3"
                              " order by tamirkar_name, customer",
                              range);
    while (jobs.next()) {
        QString column = "tamirkar_name";
        QString name = columnText(jobs, column);
        if (name.isEmpty()) {
            // Without an account the job belongs to its walk-in customer. The chosen column is
            // kept, because the sum below must search the same one the name came from.
            column = "customer";
            name = columnText(jobs, column);
        }
        if (name.isEmpty() || env.exec("select * from Tablereport where name = :p1", {{"p1", name}}).next())
            continue;
        QVariantMap params = range;
        params.insert("name", name);
        // The sum covers every job in range whose chosen column holds the name, not just the job
        // at hand. For a walk-in that includes jobs booked on somebody's account, as long as the
        // customer's name matches. The column name is put in as text because SQL cannot bind one.
        const qint64 sum = scalar(env.sql(),
                                  QString("select sum(mandeh) from TableTamirat where trim(%1) = :name"
                                          " and dd >= :p1 and dtv <= :p2 and status = :p3")
                                      .arg(column),
                                  params)
                               .toLongLong();
        // A sum of zero leaves no row, so the name stays free: if it is met later in the other
        // column, it is summed again there and may still get its row.
        if (sum != 0)
            env.exec("insert into Tablereport(name, price, st_price) values (:p1, :p2, :p3)",
                     {{"p1", name}, {"p2", sum}, {"p3", money::textOrZero(sum)}});
    }
}

// Each row as printed: name, sum and the sum's text.
QStringList printed(const QVector<DebtorsReport::Row>& rows)
{
    // Plain strings let a failed comparison show the differing line, and they cover the stored
    // text of the sum as well.
    QStringList lines;
    for (const auto& row : rows)
        lines << row.name + '|' + QString::number(row.sum) + '|' + row.sumText;
    return lines;
}

Rows rowsOf(const QVector<DebtorsReport::Row>& rows)
{
    Rows result;
    for (const auto& row : rows)
        result.append({row.name, row.sum});
    return result;
}

} // namespace

class TestDebtorsReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void debtors_data();
    void debtors();
    void sameRowsAsOneSumPerDebtor();
    void secondRunGivesSameRowsAndKeys();
    void printedPage();
    void progressCountsEveryJob();
    void stripCaptionShowsProgressThenMenuCaption();
    void runsToTheClocksDay();
};

void TestDebtorsReport::debtors_data()
{
    QTest::addColumn<QList<QVariantMap>>("jobs");
    QTest::addColumn<Rows>("expected");

    // 100,000 + 250,000 + 3,000,000,000 = 3,000,350,000, beyond the 2,147,483,647 a signed 32-bit
    // number can hold.
    QTest::newRow("three jobs of one account customer summed")
        << QList<QVariantMap>{job("رضا", "الف", 100000), job("رضا", "ب", 250000), job("رضا", "", 3000000000)}
        << Rows{{"رضا", 3000350000}};
    // The job of 5,000 counts under both names: once in the walk-in's 1,000 + 5,000 = 6,000, and
    // again for the account that carries it.
    QTest::newRow("walk-in summed over every debtor job carrying the name")
        << QList<QVariantMap>{job("", "مریم", 1000), job("رضا", "مریم", 5000)}
        << Rows{{"مریم", 6000}, {"رضا", 5000}};
    // The job without an account sorts first and takes the name with the sum of the customer
    // column, 2,000. The account's 7,000 then finds the name taken and adds no row.
    QTest::newRow("walk-in met first takes the shared name")
        << QList<QVariantMap>{job("علی", "", 7000), job("", "علی", 2000)} << Rows{{"علی", 2000}};
    QTest::newRow("zero sum gets no row")
        << QList<QVariantMap>{job("رضا", "", 0), job("", "مریم", 900)} << Rows{{"مریم", 900}};
    QTest::newRow("no name at all is skipped") << QList<QVariantMap>{job("", "  ", 500)} << Rows{};
    QTest::newRow("received before the year not counted")
        << QList<QVariantMap>{job("رضا", "", 100), with(job("رضا", "", 900), "dd", 14021229)}
        << Rows{{"رضا", 100}};
    // 14030819 is one day past the test's clock; the next row shows that the clock's own day still
    // counts.
    QTest::newRow("delivered after today not counted")
        << QList<QVariantMap>{job("رضا", "", 100), with(job("رضا", "", 900), "dtv", 14030819)}
        << Rows{{"رضا", 100}};
    QTest::newRow("delivered today counted")
        << QList<QVariantMap>{with(job("رضا", "", 900), "dtv", 14030818)} << Rows{{"رضا", 900}};
    QTest::newRow("not delivered yet not counted")
        << QList<QVariantMap>{with(job("رضا", "", 900), "dtv", QVariant())} << Rows{};
    QTest::newRow("settled jobs not counted")
        << QList<QVariantMap>{with(job("رضا", "", 900), "status", "تسویه شده"), job("رضا", "", 40)}
        << Rows{{"رضا", 40}};
    // The amounts run against the order of the names, so a list still sorted by name would fail.
    QTest::newRow("largest first") << QList<QVariantMap>{job("الف", "", 10), job("ب", "", 30000),
                                                         job("پ", "", 200)}
                                   << Rows{{"ب", 30000}, {"پ", 200}, {"الف", 10}};
}

void TestDebtorsReport::debtors()
{
    QFETCH(QList<QVariantMap>, jobs);
    QFETCH(Rows, expected);
    TestEnv env;
    for (const QVariantMap& columns : jobs)
        addJob(env, columns);
    DebtorsReport report(env.state.FiscalYear, env.sql());
    report.build(env.clock.today());
    QCOMPARE(rowsOf(report.rows()), expected);
}

void TestDebtorsReport::sameRowsAsOneSumPerDebtor()
{
    TestEnv env;
    // Names met as account and walk-in customer or as one of them only, with
    // spaces or a tab around them or none at all; equal sums that only the
    // table's order can rank.
    const QList<QVariant> accounts = {"",      "  ",     "علی",  " علی ",  "علی\t",  "رضا",
                                      "رضا  ", "مریم ب", "نوری", " نوری ", "نوری\t", QVariant()};
    const QList<QVariant> customers = {"",      "علی",  "  علی",  "مریم ب", " مریم  ب ", "رضا",
                                       "\tرضا", "سارا", "\tسارا", "سارا  ", QVariant()};
    const QList<qint64> amounts = {1000, 2500, -1000, 0, 1000, -2500, 3000000000, 500};
    quint32 seed = 27;
    // A fixed seed gives the same jobs on every run, so a failure can be repeated. The upper bits
    // are used because the low ones of such a generator repeat quickly. The first call turns 27
    // into 4025120184 after 32-bit wrap; shifted by 16 that is 61418, and modulo 8 it picks index
    // 2, the amount -1000.
    const auto pick = [&seed](int size) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(size));
    };
    Transaction fixture(env.sql());
    for (int i = 0; i < 400; ++i) {
        QVariantMap columns = job(QString(), QString(), amounts.at(pick(amounts.size())));
        columns.insert("tamirkar_name", accounts.at(pick(accounts.size())));
        columns.insert("customer", customers.at(pick(customers.size())));
        // Now and then outside the year, not delivered, or settled (overpaid ones too).
        switch (pick(12)) {
        case 0:
            columns.insert("dd", 14021229);
            break;
        case 1:
            columns.insert("dtv", QVariant());
            break;
        case 2:
            columns.insert("status", "تسویه شده");
            columns.insert("mandeh", -4000);
            break;
        case 3:
            // A null amount adds nothing to an SQL sum, and a debtor with nothing else gets no
            // row.
            columns.insert("mandeh", QVariant());
            break;
        default:
            break;
        }
        addJob(env, columns);
    }
    fixture.commit();
    buildPerDebtor(env);
    DebtorsReport report(env.state.FiscalYear, env.sql());
    // rows() reads Tablereport, which holds the reference result at this point. It must be copied
    // now, since the build below replaces it.
    const QVector<DebtorsReport::Row> expected = report.rows();
    // Two empty lists would be equal as well; this makes sure that the jobs produced debtors to
    // compare.
    QVERIFY(expected.size() >= 5);
    qint64 total = 0;
    for (const auto& row : expected)
        total += row.sum;

    report.build(env.clock.today());
    const QVector<DebtorsReport::Row> rows = report.rows();
    QCOMPARE(printed(rows), printed(expected));
    qint64 built = 0;
    for (const auto& row : rows)
        built += row.sum;
    QCOMPARE(built, total);
    QCOMPARE(pdftext::text(report.document(rows)), pdftext::text(report.document(expected)));
}

void TestDebtorsReport::secondRunGivesSameRowsAndKeys()
{
    TestEnv env;
    addJob(env, job("رضا", "", 1200));
    addJob(env, job("", "مریم", 800));
    DebtorsReport report(env.state.FiscalYear, env.sql());
    report.build(env.clock.today());
    const Rows first = rowsOf(report.rows());
    // The second build finds the table already filled; rows left from the first would show up as
    // duplicates or doubled sums.
    const DebtorsReport::KeyRange range = report.build(env.clock.today());
    QCOMPARE(rowsOf(report.rows()), first);
    QCOMPARE(first.size(), 2);
    QCOMPARE(range.fromKey, QString("14030101"));
    QCOMPARE(range.toKey, QString("14030818"));
    QCOMPARE(scalar(env.sql(), "select st_price from Tablereport where name = 'رضا'").toString(),
             QString("1,200"));
}

void TestDebtorsReport::printedPage()
{
    TestEnv env;
    addJob(env, job("رضا", "", 1200000));
    addJob(env, job("", "مریم", 800));
    DebtorsReport report(env.state.FiscalYear, env.sql());
    report.build(env.clock.today());
    const QString text = pdftext::text(report.document(report.rows()));
    // Besides the title and headings, the page must show the total of both debtors: 1,200,000 +
    // 800 = 1,200,800.
    for (const QString& expected :
         {QStringLiteral("لیست بدهی های مشتریان برای سال 1403"), QStringLiteral("ردیف"),
          QStringLiteral("نام مشتری"), QStringLiteral("مبلغ بدهی"), QStringLiteral("رضا"),
          QStringLiteral("مریم"), QStringLiteral("1,200,000"), QStringLiteral("1,200,800"),
          QStringLiteral("تومان"), QStringLiteral("صفحه")})
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing from:\n" + text));
    QCOMPARE(pdftext::pageCount(report.document(report.rows())), 1);

    // An empty table still prints its header and a total of zero.
    const QString empty = pdftext::text(report.document({}));
    QVERIFY2(empty.contains(QStringLiteral("0 تومان")), qPrintable(empty));
}

void TestDebtorsReport::progressCountsEveryJob()
{
    TestEnv env;
    for (int i = 0; i < 5; ++i)
        addJob(env, job("رضا", "", 10));
    QList<QPair<int, int>> seen;
    DebtorsReport report(env.state.FiscalYear, env.sql());
    // Progress counts jobs, not debtors: five jobs of one account give five calls, from 1 of 5 to
    // 5 of 5.
    report.build(env.clock.today(), [&](int done, int total) { seen.append({done, total}); });
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen.first(), qMakePair(1, 5));
    QCOMPARE(seen.last(), qMakePair(5, 5));
}

void TestDebtorsReport::stripCaptionShowsProgressThenMenuCaption()
{
    TestEnv env;
    for (int i = 0; i < 3; ++i)
        addJob(env, job("رضا", "", 10));
    QWidget strip;
    QStringList captions;
    connect(&strip, &QWidget::windowTitleChanged, this, [&](const QString& title) { captions << title; });
    RecordingPreview preview;
    // The preview writes into the same list as the caption changes, so the comparison below also
    // proves that the menu's caption is back before the preview opens.
    preview.onShow = [&] { captions << "preview"; };
    registerReportsScreens(env.screens);
    for (const char* name : {"DebtorsReport", "FormReportTamirat", "FormNemodar"})
        QVERIFY2(env.screens.contains(name), name);
    showDebtorsReport(env.ctx, &strip, preview);
    // Of three jobs only the first and the last are shown in the caption; the step 2/3 does not
    // appear.
    QCOMPARE(captions, (QStringList{"در حال پردازش 1/3", "در حال پردازش 3/3",
                                    "نرم افزار تعمیرات سال مالی 1403", "preview"}));
    QCOMPARE(preview.zooms, QList<int>{94});
    QVERIFY(pdftext::text(preview.documents.first()).contains("30 تومان"));
}

// The program was started the day before: a job delivered today is owed too.
void TestDebtorsReport::runsToTheClocksDay()
{
    TestEnv env;
    addJob(env, with(job("رضا", "", 4700), "dtv", 14030819));
    // 9 November 2024 is 1403/08/19, the job's delivery day. With the end date still at the 18th
    // the job would be left out and its 4,700 missing from the page.
    env.clock.setDay(QDate(2024, 11, 9));
    RecordingPreview preview;

    showDebtorsReport(env.ctx, nullptr, preview);

    QCOMPARE(env.state.ReportToKey, QString("14030819"));
    QCOMPARE(preview.documents.size(), 1);
    QVERIFY(pdftext::text(preview.documents.first()).contains("4,700 تومان"));
}

QTEST_MAIN(TestDebtorsReport)
#include "tst_debtorsreport.moc"

/*
 * Fills a journal with a fixed set of movements under a movable clock, then checks the cash report
 * at three levels: how one movement counts, what a period adds up to, and what the printed
 * document says. The form tests go further out: they prepare the dialog, set its dates, click the
 * button and look at what reached the recording preview or the message list. The range tests share
 * the same movements, so a changed amount there shifts expected sums in several tests. Each test
 * builds its own environment, so journal rows do not carry over.
 */
#include "accounts/journal.h"
#include "accounts/payments.h"
#include "app/input/fields.h"
#include "app/screens.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "digitcheck.h"
#include "pdftext.h"
#include "print/reportrenderer.h"
#include "recordingpreview.h"
#include "reports/cash/cashreport.h"
#include "reports/ui/formsandogh.h"
#include "testenv.h"
#include "windowshot.h"

#include <QPushButton>
#include <QtTest>

using cashreport::Totals;
using journal::Kind;

// Test data columns carry their values in QVariant, so both types must be known to Qt's meta-type
// system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Totals)

namespace {

// One journal row recorded by `user` at 10:00 of the solar day `date`; the clock is put back after.
void record(TestEnv& env, const QString& date, const QString& user, Kind kind, int paymentKind, qint64 amount)
{
    // The entry passed to the journal has no time in it, so the clock is moved for the append and
    // put back. The date must be a real solar day, since the conversion's result is dereferenced
    // unchecked. The user is not put back: the last one recorded stays current.
    const QDateTime was = env.clock.current;
    env.clock.current = QDateTime(*solar::toGregorian(date), QTime(10, 0));
    setUserOf(env.sql(), user);
    journal::append(env.sql(), {kind, paymentKind, QString(), QString(), amount, 0, 0, std::nullopt});
    env.clock.current = was;
}

// Two days of two users, and a movement on each side of them that the range leaves out.
void twoDays(TestEnv& env)
{
    // Expected sums for the two days inside the range: on the 17th, 100,000 received and 20,000 at
    // the counter make 120,000, with 5,000 discount. On the 18th the deleted payment gives -10,000
    // received, beside 30,000 from a wallet and 40,000 given back; the transfer of 25,000 counts
    // nowhere. The outer amounts, 999 and 777, are odd enough to show up if a boundary slips.
    record(env, "1403/08/16", "رضا", Kind::PaymentBooked, payments::Received, 999);
    record(env, "1403/08/17", "رضا", Kind::PaymentBooked, payments::Received, 100000);
    record(env, "1403/08/17", "مینا", Kind::PaymentBooked, payments::Discount, 5000);
    record(env, "1403/08/17", "مینا", Kind::CounterPayment, -1, 20000);
    record(env, "1403/08/18", "رضا", Kind::PaymentBooked, payments::FromWallet, 30000);
    record(env, "1403/08/18", "رضا", Kind::PaymentDeleted, payments::Received, 10000);
    record(env, "1403/08/18", "مینا", Kind::ReturnRemoved, payments::Received, 40000);
    record(env, "1403/08/18", "مینا", Kind::ReturnTransfer, -1, 25000);
    record(env, "1403/08/19", "مینا", Kind::WalletRaised, -1, 777);
}

// Writes the document beside the window shots, for a person to look at.
void keepPdf(const report::Document& document, const QString& name)
{
    // Without the variable nothing is written, so an ordinary run leaves no PDF behind.
    const QString folder = qEnvironmentVariable("NURVEX_WINDOW_SHOTS");
    if (!folder.isEmpty())
        report::writePdf(document, QDir(folder).filePath(name + QStringLiteral(".pdf")));
}

Totals totals(qint64 received, qint64 discount, qint64 fromWallet, qint64 givenBack)
{
    Totals t;
    t.received = received;
    t.discount = discount;
    t.fromWallet = fromWallet;
    t.givenBack = givenBack;
    return t;
}

} // namespace

class TestCashReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void howMovementsCount_data();
    void howMovementsCount();
    void range();
    void singleDay();
    void printedPages();
    void digitsFollowTheSetting_data();
    void digitsFollowTheSetting();
    void criteria_data();
    void criteria();
    void proposesTheClocksDay();
};

void TestCashReport::howMovementsCount_data()
{
    // Each row feeds one movement of 1000 into empty totals, so the expected value shows both the
    // column it lands in and its sign. Payment kinds 0, 1 and 2 go to received, discount and
    // wallet; -1 stands with the movements that have no payment kind.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("paymentKind");
    QTest::addColumn<Totals>("expected");
    QTest::newRow("received") << Kind::PaymentBooked << 0 << totals(1000, 0, 0, 0);
    QTest::newRow("discount") << Kind::PaymentBooked << 1 << totals(0, 1000, 0, 0);
    QTest::newRow("from wallet") << Kind::PaymentBooked << 2 << totals(0, 0, 1000, 0);
    QTest::newRow("at the counter") << Kind::CounterPayment << -1 << totals(1000, 0, 0, 0);
    QTest::newRow("received, deleted") << Kind::PaymentDeleted << 0 << totals(-1000, 0, 0, 0);
    QTest::newRow("discount, deleted") << Kind::PaymentDeleted << 1 << totals(0, -1000, 0, 0);
    QTest::newRow("wallet payment, deleted") << Kind::PaymentDeleted << 2 << totals(0, 0, -1000, 0);
    QTest::newRow("deposit into a wallet") << Kind::WalletRaised << -1 << totals(1000, 0, 0, 0);
    QTest::newRow("paid out of a wallet") << Kind::WalletLowered << -1 << totals(0, 0, 0, 1000);
    // Money a return takes back is added to givenBack and leaves received alone, unlike a deleted
    // payment, which lowers the column it was first counted in.
    QTest::newRow("return takes money back") << Kind::ReturnRemoved << 0 << totals(0, 0, 0, 1000);
    QTest::newRow("return takes wallet money back") << Kind::ReturnRemoved << 2 << totals(0, 0, 0, 1000);
    // A dropped discount moves no money, so it lowers the discount and givenBack stays at zero.
    QTest::newRow("return drops a discount") << Kind::ReturnRemoved << 1 << totals(0, -1000, 0, 0);
    QTest::newRow("transfer into a wallet") << Kind::ReturnTransfer << -1 << totals(0, 0, 0, 0);
    QTest::newRow("carried balance") << Kind::Opening << -1 << totals(0, 0, 0, 0);
}

void TestCashReport::howMovementsCount()
{
    QFETCH(Kind, kind);
    QFETCH(int, paymentKind);
    QFETCH(Totals, expected);
    Totals counted;
    counted.add(kind, paymentKind, 1000);
    QVERIFY(counted == expected);
}

void TestCashReport::range()
{
    TestEnv env;
    twoDays(env);

    const cashreport::CashUp cashUp = cashreport::read(env.sql(), "1403/08/17", "1403/08/18");

    QVERIFY(!cashUp.singleDay());
    // Single movements are listed for a one-day report only; a longer period carries one line of
    // totals per day instead.
    QVERIFY(cashUp.movements.isEmpty());
    QCOMPARE(cashUp.days.size(), 2);
    QCOMPARE(cashUp.days.at(0).date, QStringLiteral("1403/08/17"));
    QVERIFY(cashUp.days.at(0).totals == totals(120000, 5000, 0, 0));
    QCOMPARE(cashUp.days.at(1).date, QStringLiteral("1403/08/18"));
    QVERIFY(cashUp.days.at(1).totals == totals(-10000, 0, 30000, 40000));
    QVERIFY(cashUp.totals == totals(110000, 5000, 30000, 40000));
    QCOMPARE(cashUp.byUser.keys(), (QStringList{"رضا", "مینا"}));
    // The same movements split by user: 100,000 less the deleted 10,000 leaves 90,000. The two
    // users' totals add up to those of the whole period, 90,000 + 20,000 = 110,000 received.
    QVERIFY(cashUp.byUser.value("رضا") == totals(90000, 0, 30000, 0));
    QVERIFY(cashUp.byUser.value("مینا") == totals(20000, 5000, 0, 40000));
}

void TestCashReport::singleDay()
{
    TestEnv env;
    twoDays(env);

    const cashreport::CashUp cashUp = cashreport::read(env.sql(), "1403/08/18", "1403/08/18");
    const report::Document document = cashreport::document(cashUp, "تعمیرگاه");

    QCOMPARE(cashUp.movements.size(), 4);
    QVERIFY(cashUp.totals == totals(-10000, 0, 30000, 40000));
    QCOMPARE(document.table.headings,
             (QStringList{"ردیف", "ساعت", "کاربر", "کد کار", "مشتری ثابت", "شرح", "مبلغ", "موجودی کیف"}));
    QCOMPARE(document.table.rowCount, 4);
    // Rows are asked for from zero but numbered from one on paper. The deleted payment prints its
    // amount without a sign; the words say it was a deletion, and only the totals count it as
    // negative.
    QCOMPARE(document.table.row(1),
             (QStringList{"2", "10:00:00", "رضا", "", "", "حذف دریافت", "10,000", ""}));
    // The transfer adds nothing to the totals, yet it is still listed among the day's movements.
    QCOMPARE(document.table.row(3).at(5), QStringLiteral("انتقال به کیف هنگام عدم تعمیر"));
    // The total line carries what the till holds that day, its colon after the words.
    QStringList summary;
    for (const report::Element& element : document.summary.elements)
        summary << element.text;
    QVERIFY2(summary.contains(QStringLiteral("جمع کل:")), qPrintable(summary.join('|')));
    // What the till holds is received less given back: -10,000 - 40,000 = -50,000. The 30,000 paid
    // from a wallet brings in no cash and stays out of it.
    QVERIFY2(summary.contains(QStringLiteral("-50,000 تومان")), qPrintable(summary.join('|')));
    keepPdf(document, "cashreport-day");
}

// What the paper says: the title and period, the days, and the totals by kind and by user.
void TestCashReport::printedPages()
{
    TestEnv env;
    twoDays(env);
    const report::Document document =
        cashreport::document(cashreport::read(env.sql(), "1403/08/17", "1403/08/18"), "تعمیرگاه نور");

    const QString text = pdftext::text(document);

    QCOMPARE(pdftext::pageCount(document), 1);
    for (const QString& expected :
         {QStringLiteral("گزارش صندوق - تعمیرگاه نور"), QStringLiteral("1403/08/17"),
          QStringLiteral("120,000"), QStringLiteral("110,000 تومان"), QStringLiteral("کاربر رضا"),
          QStringLiteral("کاربر مینا"), QStringLiteral("40,000 تومان")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from:\n") + text));
    // The movement of the day before the range must not reach the paper. The 777 of the day after
    // is left out in the same way, as the exact totals in the range test show.
    QVERIFY(!text.contains(QStringLiteral("999")));
    keepPdf(document, "cashreport-range");
}

void TestCashReport::digitsFollowTheSetting_data()
{
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Persian") << true << QStringList{"۱۴۰۳/۰۸/۱۷",
                                                    "۱۲۰٬۰۰۰",
                                                    "۱۱۰٬۰۰۰ تومان",
                                                    "صفحه ۱ از ۱",
                                                    "تاریخ چاپ: ۱۴۰۳/۰۸/۱۸",
                                                    "۱۲ تعمیرگاه"};
    // The shop's name is typed with Persian digits in both cases, so this row shows that stored
    // text is converted too, not just formatted numbers.
    QTest::newRow("Latin") << false << QStringList{"1403/08/17",
                                                   "120,000",
                                                   "110,000 تومان",
                                                   "صفحه 1 از 1",
                                                   "تاریخ چاپ: 1403/08/18",
                                                   "12 تعمیرگاه"};
}

// The page as the screen prints it: every number, the page line and the
// shop's name typed with Persian digits, in the shop's digits alone.
void TestCashReport::digitsFollowTheSetting()
{
    QFETCH(bool, persian);
    QFETCH(QStringList, expected);
    TestEnv env;
    twoDays(env);
    env.state.ShopName = "۱۲ تعمیرگاه";
    env.state.Digits = persian ? DigitSystem::Persian : DigitSystem::Latin;
    RecordingPreview preview;
    FormSandogh form(env.ctx, preview, nullptr);
    form.prepare();
    // Only the start is set. The end keeps the day that prepare() proposed, 1403/08/18, so the
    // form reports the same two days and the same 110,000 as the tests that read the journal
    // directly.
    form.fromPicker()->setText("1403/08/17");
    form.show();
    form.findChild<QPushButton*>("SpeedButton5")->click();
    QCOMPARE(preview.documents.size(), 1);

    const QString text = pdftext::text(preview.documents.first());
    for (const QString& phrase : expected)
        QVERIFY2(text.contains(phrase), qPrintable(phrase + QStringLiteral(" missing from:\n") + text));
    // The phrases above prove that some numbers are right; this check goes over the whole page and
    // finds a single digit left in the other system.
    QVERIFY2(foreignDigits(text, persian ? DigitSystem::Persian : DigitSystem::Latin).isEmpty(),
             qPrintable(text));
    saveDocumentShots(preview.documents.first(), persian ? "cashreport-persian" : "cashreport-latin", 110);
}

void TestCashReport::criteria_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("previews");
    // A null start means the pickers are left as proposed, and a null message means none may be
    // shown. An accepted period gives one preview, a refused one gives a message and no preview.
    QTest::newRow("today") << QString() << QString() << QString() << 1;
    QTest::newRow("a range") << "1403/08/01"
                             << "1403/08/18" << QString() << 1;
    QTest::newRow("reversed") << "1403/08/18"
                              << "1403/08/01"
                              << "تاریخ انتها باید از تاریخ ابتدا بزرگتر باشد" << 0;
    // Mehr, the seventh month, has 30 days, so the 31st does not exist. The date is in the right
    // order with the end, which leaves the missing day as the only reason to refuse it.
    QTest::newRow("no such day") << "1403/07/31"
                                 << "1403/08/01"
                                 << "لطفا تاریخ ابتدا و انتها را مشخص نمایید" << 0;
}

void TestCashReport::criteria()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(int, previews);
    TestEnv env;
    twoDays(env);
    RecordingPreview preview;
    FormSandogh form(env.ctx, preview, nullptr);
    form.prepare();
    // prepare() must run before the pickers are read or set, as it is what fills them with the day
    // of the clock.
    QCOMPARE(form.fromPicker()->text(), QStringLiteral("1403/08/18"));
    QCOMPARE(form.toPicker()->text(), QStringLiteral("1403/08/18"));
    if (!from.isNull()) {
        form.fromPicker()->setText(from);
        form.toPicker()->setText(to);
    }
    form.show();
    saveWindowShot(form, "FormSandogh");

    form.findChild<QPushButton*>("SpeedButton5")->click();

    QCOMPARE(env.messages.shown, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(preview.documents.size(), previews);
    // Left as proposed, the period is the single day 1403/08/18, whose table has a row for each of
    // its four movements. A range would count days here.
    if (previews == 1 && from.isNull())
        QCOMPARE(preview.documents.first().table.rowCount, 4);
}

// The program was started the day before: the dialog proposes today.
void TestCashReport::proposesTheClocksDay()
{
    TestEnv env;
    // 9 November 2024 is 1403/08/19. The clock moves on after the environment is built, so a form
    // that took the day from the environment's start would still propose the 18th.
    env.clock.setDay(QDate(2024, 11, 9));
    RecordingPreview preview;
    FormSandogh form(env.ctx, preview, nullptr);

    form.prepare();

    QCOMPARE(form.fromPicker()->text(), QStringLiteral("1403/08/19"));
    QCOMPARE(form.toPicker()->text(), QStringLiteral("1403/08/19"));
}

QTEST_MAIN(TestCashReport)
#include "tst_cashreport.moc"

/*
 * Checks the two papers made for a repair job, the receipt and the intake ticket, by reading back
 * what was laid out on them. Most tests store a column map as a job row, put its id in
 * env.state.SelectedId, call the paper's show function and examine the report::Document that the
 * RecordingPreview received. Two layout tests skip the preview: they call readJob and readShop
 * themselves and measure word boxes in millimetres. The job must be stored and selected, and the
 * shop's settings written, before a paper is shown, because the show functions take both from the
 * environment. Each test builds its own TestEnv, so no rows or messages carry over from one to the
 * next.
 */
#include "app/screens.h"
#include "barcodereader.h"
#include "data/sql.h"
#include "digitcheck.h"
#include "jobs/receipt/intaketicket.h"
#include "jobs/receipt/receipt.h"
#include "jobs/ui/receiptscreens.h"
#include "pdftext.h"
#include "recordingpreview.h"
#include "shoprows.h"
#include "testenv.h"
#include "windowshot.h"

#include <QtTest>

namespace {

// The base row for these tests. It has a repair date and no date_bargasht, so the receipt's checks
// let it through, and tests change single columns with with() to reach the other cases.
QVariantMap repairedJob()
{
    // The device and customer names carry blanks at both ends, while the expected texts, such as
    // "نام مشتری:علی - رضا", have none. The rows therefore also check that the papers trim these
    // values.
    return {{"code", 57},
            {"devicename", " گوشی سامسونگ "},
            {"phone", "09121234567"},
            {"descr_kharabi", "صفحه نمایش شکسته"},
            {"customer", " علی "},
            {"tamirkar_name", "رضا"},
            {"date_daryaft", "1403/08/01"},
            {"date_tamir", "1403/08/10"},
            {"date_tahvil", "1403/08/12"},
            {"descr_tahvil", "تعویض برد"},
            {"st_price", "1,200,000"},
            {"st_mandeh", "200,000"},
            {"price", 1200000},
            {"mandeh", 200000},
            {"status", "بدهکار"}};
}

// Takes the map by value, so the caller's map stays as it was and calls can be nested to change
// several columns. An existing column is replaced, and an invalid QVariant() leaves the key in the
// map without a value.
QVariantMap with(QVariantMap columns, const QString& name, const QVariant& value)
{
    columns.insert(name, value);
    return columns;
}

void setShop(TestEnv& env)
{
    env.state.ShopName = "تعمیرگاه نمونه";
    env.state.ShopMessage = "از اعتماد شما سپاسگزاریم";
    env.state.ShopAddress = "تهران خیابان آزادی";
    // The phone goes into TableSettings while name, message and address go into the state. A paper
    // that shows 02166554433 together with the address has therefore drawn on both sources.
    env.exec("insert into TableSettings(company, phonemodem) values ('تعمیرگاه نمونه', '02166554433')");
}

using Show = void (*)(AppContext&, QWidget*, report::Preview&);

// Sets up the shop, stores `job` as the selected one and presses the paper's button.
void previewFor(TestEnv& env, const QVariantMap& job, Show show, RecordingPreview& preview)
{
    // The settings have to be in place before show() runs, since the paper is made during that
    // call and later changes would not reach it.
    setShop(env);
    env.state.SelectedId = addJob(env, job);
    // The preview keeps the documents and zooms it was given, so the caller looks at them after
    // this returns. The job is not passed along: SelectedId is the one link between the stored row
    // and the paper.
    show(env.ctx, nullptr, preview);
}

// What is wrong with a paper's text: a phrase missing or one that should not be there.
QString phrasesProblem(const QString& text, const QStringList& expected, const QStringList& absent)
{
    // Returns the first problem as text instead of asserting here, because the QVERIFY family
    // returns without a value and so cannot be used in a function that returns a QString. The
    // whole paper text is included to make a failure readable.
    for (const QString& phrase : expected)
        if (!text.contains(phrase))
            return phrase + " missing from:\n" + text;
    for (const QString& phrase : absent)
        if (text.contains(phrase))
            return phrase + " should not be in:\n" + text;
    // An empty string means no problem, which is what callers test with isEmpty().
    return QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name plus "_data", calling it once for each row. A slot without such a partner runs
// once.
class TestReceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printedFields_data();
    void printedFields();
    void layoutOnThePage();
    void digitsFollowTheSetting_data();
    void digitsFollowTheSetting();
    void checksBeforePreview_data();
    void checksBeforePreview();
    void eachPressReadsTheRowAfresh();
    void ticketFields_data();
    void ticketFields();
    void ticketOnSmallPaper();
    void scannerReadsThePaper_data();
    void scannerReadsThePaper();
};

// Rows for the receipt's text. Each gives a job, phrases that must be found and phrases that must
// not, the latter catching stray separators and labels.
void TestReceipt::printedFields_data()
{
    // The column names and types must match the QFETCH lines of printedFields(), which look them
    // up by name at run time.
    QTest::addColumn<QVariantMap>("job");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // The full case, with the shop's phone and the customer's phone under the same label. The
    // forbidden ":شرح" would appear if a colon came out before its label instead of after it.
    QTest::newRow("delivered account job") << repairedJob()
                                           << QStringList{"فاکتور تعمیرات",
                                                          "تلفن:02166554433",
                                                          "تاریخ تحویل:1403/08/12",
                                                          "نام مشتری:علی - رضا",
                                                          "تلفن:09121234567",
                                                          "کد دستگاه:57",
                                                          "نام دستگاه:گوشی سامسونگ",
                                                          "تاریخ تعمیر:1403/08/10",
                                                          "شرح تعمیر:",
                                                          "تعویض برد",
                                                          "مبلغ تعمیر:1,200,000",
                                                          "مبلغ مانده:200,000",
                                                          "تعمیرگاه نمونه",
                                                          "از اعتماد شما سپاسگزاریم",
                                                          "امضاء مشتری",
                                                          "امضاء تعمیرکار",
                                                          "آدرس:تهران خیابان آزادی"}
                                           << QStringList{"تومان", ":شرح"};
    // A dash only stands between two names; a lone one reads as a stray mark.
    QTest::newRow("walk-in customer alone")
        << with(repairedJob(), "tamirkar_name", QVariant()) << QStringList{"نام مشتری:علی تلفن:"}
        << QStringList{"علی -", "علی-", "رضا"};
    // The expected phrase runs straight from the name to the phone label, so nothing can stand
    // between them. The dash is refused both with and without a space after it.
    QTest::newRow("account job without a customer name")
        << with(repairedJob(), "customer", "") << QStringList{"نام مشتری:رضا تلفن:"}
        << QStringList{"- رضا", "-رضا"};
    // "Ali." ends in a full stop, a character without a direction of its own, which a
    // right-to-left line may place on the wrong side of a Latin word. It has to stay after the
    // name and before the dash.
    QTest::newRow("Latin values keep their order")
        << with(with(repairedJob(), "devicename", "Nokia"), "customer", "Ali.")
        << QStringList{"نام دستگاه:Nokia", "نام مشتری:Ali. - رضا"} << QStringList{};
    // The note holds four CR LF pairs. The first and last are dropped with the surrounding blanks,
    // and the two between lines become "--", giving "خط اول--خط دوم--خط سوم".
    QTest::newRow("three-line note on one line, each CR LF two dashes")
        << with(repairedJob(), "descr_tahvil", "\r\nخط اول\r\nخط دوم\r\nخط سوم\r\n")
        << QStringList{"خط اول--خط دوم--خط سوم"} << QStringList{"--خط اول", "خط سوم--"};
    // The delivery label is still printed when there is no date. The forbidden phrase joins the
    // label to the start of a year, so it would catch a date taken from another column.
    QTest::newRow("repaired, not yet delivered")
        << with(with(repairedJob(), "date_tahvil", QVariant()), "descr_tahvil", QVariant())
        << QStringList{"تاریخ تحویل:", "تاریخ تعمیر:1403/08/10"} << QStringList{"تاریخ تحویل:1403"};
    QTest::newRow("apostrophe prints as typed")
        << with(repairedJob(), "customer", "مهدی'") << QStringList{"نام مشتری:مهدی' - رضا"} << QStringList{};
}

void TestReceipt::printedFields()
{
    QFETCH(QVariantMap, job);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    TestEnv env;
    RecordingPreview preview;
    previewFor(env, job, receipt::showReceipt, preview);
    // Checked first because a refused job shows a message and previews nothing. A failure here
    // then names the reason rather than just a wrong document count.
    QCOMPARE(env.messages.shown, QStringList());
    // Has to come before the first() calls below, which need a non-empty list.
    QCOMPARE(preview.documents.size(), 1);
    QCOMPARE(preview.zooms.first(), 100);
    QCOMPARE(pdftext::pageCount(preview.documents.first()), 1);
    const QString problem = phrasesProblem(pdftext::text(preview.documents.first()), expected, absent);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Measures where the words of the receipt land. It builds the document directly from readJob and
// readShop, since positions do not depend on how the paper is shown.
void TestReceipt::layoutOnThePage()
{
    TestEnv env;
    setShop(env);
    const auto job = receipt::readJob(env.sql(), addJob(env, repairedJob()));
    // The job may be absent, so this guards the dereference in the next statement.
    QVERIFY(job);
    const report::Document document = receipt::document(*job, receipt::readShop(env.sql(), env.state));
    // A5 lying on its side, in millimetres.
    QCOMPARE(document.page.sizeMm(), QSizeF(210, 148));
    // Boxes are kept by word text, so a word that occurs twice leaves only its last box. The
    // signature's "مشتری" is still distinct, because the customer line has the colon and name
    // attached to the word. Looking up an absent word gives an empty box at 0,0, far from the
    // measured places below.
    QHash<QString, QRectF> at;
    for (const auto& word : pdftext::words(document))
        at.insert(word.text, word.mm);
    // Boxes measured from the page corner: the left margin is 1 mm and the band starts 1 mm down.
    QVERIFY2(qAbs(at["نمونه"].united(at["تعمیرگاه"]).center().x() - (1 + 71.2 + 33)) < 1.5,
             "shop name centred");
    // The title's first word is its rightmost one in right-to-left text, so its right edge is the
    // edge of the line: 1 + 149.5 + 52 = 202.5 mm.
    QVERIFY2(qAbs(at["فاکتور"].right() - (1 + 149.5 + 52)) < 1.5, "title right-aligned in its box");
    QVERIFY2(qAbs(at["تحویل:1403/08/12"].left() - (1 + 6)) < 1.5, "delivery date left-aligned");
    // The expected middle is 1 + 15.9 + 3.5 = 20.4 mm from the top of the page, with 3.5 mm from
    // the box's top to its middle.
    QVERIFY2(qAbs(at["تحویل:1403/08/12"].center().y() - (1 + 15.9 + 3.5)) < 1,
             "delivery date on the title line");
    QVERIFY2(qAbs(at["مشتری"].top() - at["تعمیرکار"].top()) < 0.5, "signatures on one line");
    QVERIFY2(qAbs(at["مشتری"].center().y() - (1 + 104.5 + 3.5)) < 1, "signatures under the frame");
    QVERIFY2(qAbs(at["آزادی"].center().y() - (1 + 133 + 3.5)) < 1, "address at the foot");
    // "از" opens the message, so its right edge should be at 1 + 7 + 193 = 201 mm.
    QVERIFY2(qAbs(at["از"].right() - (1 + 7 + 193)) < 1, "message right-aligned");
}

void TestReceipt::digitsFollowTheSetting_data()
{
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QStringList>("expected");
    // In Persian digits the thousands separator changes too, from "," to "٬", and digits inside a
    // Latin name follow the setting: "A52" becomes "A۵۲".
    QTest::newRow("Persian") << true
                             << QStringList{"تلفن:۰۲۱۶۶۵۵۴۴۳۳",
                                            "تاریخ تحویل:۱۴۰۳/۰۸/۱۲",
                                            "کد دستگاه:۵۷",
                                            "مبلغ تعمیر:۱٬۲۰۰٬۰۰۰",
                                            "مبلغ مانده:۲۰۰٬۰۰۰",
                                            "A۵۲",
                                            "۲ عدد"};
    QTest::newRow("Latin") << false
                           << QStringList{"تلفن:02166554433",
                                          "تاریخ تحویل:1403/08/12",
                                          "کد دستگاه:57",
                                          "مبلغ تعمیر:1,200,000",
                                          "مبلغ مانده:200,000",
                                          "A52",
                                          "2 عدد"};
}

// Every number of the paper in the shop's digits, free text typed with either kind too.
void TestReceipt::digitsFollowTheSetting()
{
    QFETCH(bool, persian);
    QFETCH(QStringList, expected);
    TestEnv env;
    // Set before previewFor(), because the paper is made inside that call.
    env.state.Digits = persian ? DigitSystem::Persian : DigitSystem::Latin;
    RecordingPreview preview;
    // The texts mix both kinds of digits, so either setting has something to convert: 52 and 3000
    // for Persian, ۲ for Latin.
    previewFor(
        env, with(with(repairedJob(), "devicename", "Galaxy A52"), "descr_tahvil", "تعویض ۲ عدد باتری 3000"),
        receipt::showReceipt, preview);
    QCOMPARE(preview.documents.size(), 1);
    const QString text = pdftext::text(preview.documents.first());
    const QString problem = phrasesProblem(text, expected, {});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The phrases cover chosen numbers only. This looks through the whole text for digits of the
    // other kind, 3000 in the note being one that no phrase names.
    QVERIFY2(foreignDigits(text, persian ? DigitSystem::Persian : DigitSystem::Latin).isEmpty(),
             qPrintable(text));
    saveDocumentShots(preview.documents.first(), persian ? "receipt-persian" : "receipt-latin", 110);
}

// Jobs for which the receipt is refused or made. A null selectedId stands for the id of the row
// just stored; other values are put into the state as they are.
void TestReceipt::checksBeforePreview_data()
{
    QTest::addColumn<QVariantMap>("job");
    QTest::addColumn<QString>("selectedId");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("previews");
    QTest::newRow("returned job") << with(repairedJob(), "date_bargasht", "1403/08/11") << QString()
                                  << QStringList{"این دستگاه برگشت داده شده"} << 0;
    // A repair date of blanks counts as no date.
    QTest::newRow("not yet repaired") << with(repairedJob(), "date_tamir", "  ") << QString()
                                      << QStringList{"این دستگاه هنوز تعمیر نشده"} << 0;
    // Both reasons apply to this job, and just the message about the return may appear, which
    // fixes the order of the two checks.
    QTest::newRow("returned and never repaired: returned wins")
        << with(with(repairedJob(), "date_tamir", ""), "date_bargasht", "1403/08/11") << QString()
        << QStringList{"این دستگاه برگشت داده شده"} << 0;
    QTest::newRow("no selected job") << repairedJob() << "" << QStringList{} << 0;
    // A selected id without a row ends silently: no message and no preview.
    QTest::newRow("selected job no longer there") << repairedJob() << "999" << QStringList{} << 0;
    QTest::newRow("repaired job") << repairedJob() << QString() << QStringList{} << 1;
}

void TestReceipt::checksBeforePreview()
{
    QFETCH(QVariantMap, job);
    QFETCH(QString, selectedId);
    QFETCH(QStringList, messages);
    QFETCH(int, previews);
    TestEnv env;
    const qint64 id = addJob(env, job).toLongLong();
    env.state.SelectedId = selectedId.isNull() ? QString::number(id) : selectedId;
    RecordingPreview preview;
    receipt::showReceipt(env.ctx, nullptr, preview);
    QCOMPARE(env.messages.shown, messages);
    QCOMPARE(preview.documents.size(), previews);
}

// Presses the receipt button twice with a change in between, so a job kept from the first press
// would be noticed.
void TestReceipt::eachPressReadsTheRowAfresh()
{
    TestEnv env;
    env.state.SelectedId = addJob(env, repairedJob());
    registerJobsScreens(env.screens);
    QVERIFY(env.screens.contains("Receipt") && env.screens.contains("Formcall"));
    RecordingPreview preview;
    receipt::showReceipt(env.ctx, nullptr, preview);
    // Changes the row directly in the database, leaving the selection alone. Only a new read of
    // the row can bring the 0 into the second receipt.
    env.exec("update TableTamirat set st_mandeh = '0'");
    receipt::showReceipt(env.ctx, nullptr, preview);
    QCOMPARE(preview.documents.size(), 2);
    // The first document must still say 200,000: making the second one does not alter what was
    // previewed before.
    QVERIFY(pdftext::text(preview.documents.at(0)).contains("مبلغ مانده:200,000"));
    QVERIFY(pdftext::text(preview.documents.at(1)).contains("مبلغ مانده:0"));
}

void TestReceipt::ticketFields_data()
{
    QTest::addColumn<QVariantMap>("job");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // Without the repair, delivery and price columns the row looks like a device that has just
    // been taken in, a state in which the receipt would be refused.
    QVariantMap received = repairedJob();
    for (const char* later : {"date_tamir", "date_tahvil", "descr_tahvil", "st_price", "st_mandeh"})
        received.remove(QLatin1String(later));
    QTest::newRow("just received") << received
                                   << QStringList{"تعمیرگاه نمونه",
                                                  "تلفن:02166554433",
                                                  "رسید پذیرش دستگاه",
                                                  "کد دستگاه",
                                                  "57",
                                                  "تاریخ دریافت:1403/08/01",
                                                  "نام مشتری:علی - رضا",
                                                  "تلفن:09121234567",
                                                  "نام دستگاه:گوشی سامسونگ",
                                                  "شرح خرابی:",
                                                  "صفحه نمایش شکسته",
                                                  "امضاء مشتری",
                                                  "امضاء پذیرش",
                                                  "آدرس:تهران خیابان آزادی"}
                                   << QStringList{"فاکتور", "مبلغ"};
    // The line break right after the name shows that nothing follows it on that line, neither a
    // dash nor a second name.
    QTest::newRow("walk-in, repaired later") << with(repairedJob(), "tamirkar_name", QVariant())
                                             << QStringList{"نام مشتری:علی\n"} << QStringList{"علی -", "رضا"};
    // The ticket keeps the line breaks of the fault, unlike the receipt, which joins the lines of
    // its note with dashes.
    QTest::newRow("fault on several lines")
        << with(repairedJob(), "descr_kharabi", "خاموش\r\nبوی سوختگی")
        << QStringList{"شرح خرابی:\nخاموش\nبوی سوختگی"} << QStringList{"خاموش بوی"};
}

void TestReceipt::ticketFields()
{
    QFETCH(QVariantMap, job);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    TestEnv env;
    RecordingPreview preview;
    previewFor(env, job, receipt::showIntakeTicket, preview);
    QCOMPARE(env.messages.shown, QStringList());
    QCOMPARE(preview.documents.size(), 1);
    QCOMPARE(preview.zooms.first(), 100);
    const QString problem = phrasesProblem(pdftext::text(preview.documents.first()), expected, absent);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Nothing selected, or a job deleted meanwhile: no ticket.
    for (const QString& gone : {QString(), QStringLiteral("999")}) {
        env.state.SelectedId = gone;
        receipt::showIntakeTicket(env.ctx, nullptr, preview);
    }
    // Still the one document from before: neither of the two extra presses added a ticket.
    QCOMPARE(preview.documents.size(), 1);
    QCOMPARE(env.messages.shown, QStringList());
}

void TestReceipt::ticketOnSmallPaper()
{
    TestEnv env;
    setShop(env);
    const auto job = receipt::readJob(env.sql(), addJob(env, repairedJob()));
    QVERIFY(job);
    const report::Document ticket = receipt::intakeTicket(*job, receipt::readShop(env.sql(), env.state));
    // A6 standing upright. The code is expected around 4 + 97 * 3 / 4 = 76.75 mm from the left,
    // well right of the page's middle at 52.5 mm.
    QCOMPARE(ticket.page.sizeMm(), QSizeF(105, 148));
    QCOMPARE(pdftext::pageCount(ticket), 1);
    QHash<QString, QRectF> at;
    for (const auto& word : pdftext::words(ticket))
        at.insert(word.text, word.mm);
    // Makes sure the words exist before their boxes are compared, since looking up an absent one
    // would give an empty box. On failure the message lists the words that were found.
    QVERIFY2(at.contains("57") && at.contains("مشتری:علی"), qPrintable(QStringList(at.keys()).join(' ')));
    // The code is read across the counter: far taller than the lines around it, in the middle.
    QVERIFY(at["57"].height() > 2.5 * at["مشتری:علی"].height());
    // The code in the middle of the right half, its barcode on the left (when the job's year is known).
    QVERIFY2(qAbs(at["57"].center().x() - (4 + 97 * 3 / 4.0)) < 1.5, "code centred on the right half");
    // Heights count downwards, so these two checks put the code below the title and above the
    // customer's line.
    QVERIFY(at["57"].top() > at["رسید"].bottom());
    QVERIFY(at["57"].bottom() < at["مشتری:علی"].top());
    // Signatures side by side under the fault, the customer's on the right; the address last.
    QVERIFY(qAbs(at["مشتری"].top() - at["پذیرش"].top()) < 0.5);
    QVERIFY(at["مشتری"].left() > at["پذیرش"].right());
    // More than 10 mm stay free between the last word of the fault and the signatures.
    QVERIFY(at["مشتری"].top() > at["شکسته"].bottom() + 10);
    QVERIFY(at["آزادی"].top() > at["مشتری"].bottom() + 8);
    QVERIFY(at["آزادی"].bottom() < 148 - 3);
}

void TestReceipt::scannerReadsThePaper_data()
{
    QTest::addColumn<bool>("ticket");
    QTest::newRow("receipt") << false;
    QTest::newRow("intake ticket") << true;
}

// Both papers carry the job's barcode: its year and its code.
void TestReceipt::scannerReadsThePaper()
{
    QFETCH(bool, ticket);
    const Show show = ticket ? receipt::showIntakeTicket : receipt::showReceipt;
    TestEnv env;
    // The year on the barcode comes from the state, not from the job's dates, which are in 1403.
    // Setting 1405 here makes the two distinguishable.
    env.state.FiscalYear = "1405";
    RecordingPreview preview;
    previewFor(env, repairedJob(), show, preview);
    QCOMPARE(preview.documents.size(), 1);
    // Comparing with a one-element list also requires that exactly one barcode is read from the
    // paper.
    QCOMPARE(barcodereader::decode(preview.documents.first(), 300), QStringList{"1405-57"});
    QVERIFY(pdftext::text(preview.documents.first()).contains("1405-57"));
}

// The test class is declared in this .cpp, so the moc file has to be included here to give it the
// meta-object through which Qt Test finds its slots.
QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"

#include "app/screens.h"
#include "data/sql.h"
#include "jobrows.h"
#include "jobs/receipt/receipt.h"
#include "pdftext.h"
#include "recordingpreview.h"
#include "testenv.h"

#include <QtTest>

namespace {

QVariantMap repairedJob()
{
    return {{"customer", " علی "},        {"tamirkar_name", "رضا"},      {"date_daryaft", "1403/08/01"},
            {"date_tamir", "1403/08/10"}, {"date_tahvil", "1403/08/12"}, {"descr_tahvil", "تعویض برد"},
            {"st_price", "1,200,000"},    {"st_mandeh", "200,000"},      {"price", 1200000},
            {"mandeh", 200000},           {"status", "بدهکار"}};
}

QVariantMap with(QVariantMap columns, const QString& name, const QVariant& value)
{
    columns.insert(name, value);
    return columns;
}

void setShop(SharedState& state)
{
    state.ShopName = "تعمیرگاه نمونه";
    state.ShopMessage = "از اعتماد شما سپاسگزاریم";
    state.ShopAddress = "تهران خیابان آزادی";
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printedFields_data();
    void printedFields();
    void layoutOnThePage();
    void checksBeforePreview_data();
    void checksBeforePreview();
    void eachPressReadsTheRowAfresh();
};

void TestReceipt::printedFields_data()
{
    QTest::addColumn<QVariantMap>("job");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("delivered account job") << repairedJob()
                                           << QStringList{"فاکتور تعمیرات",
                                                          "تاریخ تحویل:1403/08/12",
                                                          "نام مشتری:علی-رضا",
                                                          "تاریخ تعمیر:1403/08/10",
                                                          ":شرح تعمیر",
                                                          "تعویض برد",
                                                          "مبلغ تعمیر:1,200,000",
                                                          "مبلغ مانده:200,000",
                                                          "تعمیرگاه نمونه",
                                                          "از اعتماد شما سپاسگزاریم",
                                                          "امضاء مشتری",
                                                          "امضاء تعمیرکار",
                                                          "آدرس:تهران خیابان آزادی"}
                                           << QStringList{"تومان"};
    QTest::newRow("walk-in customer ends with a lone dash")
        << with(repairedJob(), "tamirkar_name", QVariant()) << QStringList{"نام مشتری:علی-"}
        << QStringList{"علی-رضا"};
    QTest::newRow("account job without a customer name")
        << with(repairedJob(), "customer", "") << QStringList{"نام مشتری:-رضا"} << QStringList{};
    QTest::newRow("three-line note on one line, each CR LF two dashes")
        << with(repairedJob(), "descr_tahvil", "\r\nخط اول\r\nخط دوم\r\nخط سوم\r\n")
        << QStringList{"خط اول--خط دوم--خط سوم"} << QStringList{"--خط اول", "خط سوم--"};
    QTest::newRow("repaired, not yet delivered")
        << with(with(repairedJob(), "date_tahvil", QVariant()), "descr_tahvil", QVariant())
        << QStringList{"تاریخ تحویل:", "تاریخ تعمیر:1403/08/10"} << QStringList{"تاریخ تحویل:1403"};
    QTest::newRow("apostrophe prints as typed")
        << with(repairedJob(), "customer", "مهدی'") << QStringList{"نام مشتری:مهدی'-رضا"} << QStringList{};
}

void TestReceipt::printedFields()
{
    QFETCH(QVariantMap, job);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    TestEnv env;
    setShop(env.state);
    env.state.SelectedId = QString::number(addJob(env, job));
    RecordingPreview preview;
    receipt::showReceipt(env.ctx, nullptr, preview);
    QCOMPARE(env.messages.shown, QStringList());
    QCOMPARE(preview.documents.size(), 1);
    QCOMPARE(preview.zooms.first(), 100);
    const report::Document& document = preview.documents.first();
    QCOMPARE(pdftext::pageCount(document), 1);
    const QString text = pdftext::text(document);
    for (const QString& phrase : expected)
        QVERIFY2(text.contains(phrase), qPrintable(phrase + " missing from:\n" + text));
    for (const QString& phrase : absent)
        QVERIFY2(!text.contains(phrase), qPrintable(phrase + " should not be in:\n" + text));
}

void TestReceipt::layoutOnThePage()
{
    TestEnv env;
    setShop(env.state);
    const auto job = receipt::readJob(env.sql(), QString::number(addJob(env, repairedJob())));
    QVERIFY(job);
    const report::Document document = receipt::document(*job, env.state);
    QCOMPARE(document.page.sizeMm(), QSizeF(210, 148));
    QHash<QString, QRectF> at;
    for (const auto& word : pdftext::words(document))
        at.insert(word.text, word.mm);
    // Boxes measured from the page corner: the left margin is 1 mm and the band starts 1 mm down.
    QVERIFY2(qAbs(at["نمونه"].united(at["تعمیرگاه"]).center().x() - (1 + 71.2 + 33)) < 1.5,
             "shop name centred");
    QVERIFY2(qAbs(at["فاکتور"].right() - (1 + 149.5 + 52)) < 1.5, "title right-aligned in its box");
    QVERIFY2(qAbs(at["تحویل:1403/08/12"].left() - (1 + 6)) < 1.5, "delivery date left-aligned");
    QVERIFY2(qAbs(at["تحویل:1403/08/12"].center().y() - (1 + 15.9 + 3.5)) < 1,
             "delivery date on the title line");
    QVERIFY2(qAbs(at["مشتری"].top() - at["تعمیرکار"].top()) < 0.5, "signatures on one line");
    QVERIFY2(qAbs(at["مشتری"].center().y() - (1 + 104.5 + 3.5)) < 1, "signatures under the frame");
    QVERIFY2(qAbs(at["آزادی"].center().y() - (1 + 133 + 3.5)) < 1, "address at the foot");
    QVERIFY2(qAbs(at["از"].right() - (1 + 7 + 193)) < 1, "message right-aligned");
}

void TestReceipt::checksBeforePreview_data()
{
    QTest::addColumn<QVariantMap>("job");
    QTest::addColumn<QString>("selectedId");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("previews");
    QTest::newRow("returned job") << with(repairedJob(), "date_bargasht", "1403/08/11") << QString()
                                  << QStringList{"این دستگاه برگشت داده شده"} << 0;
    QTest::newRow("not yet repaired") << with(repairedJob(), "date_tamir", "  ") << QString()
                                      << QStringList{"این دستگاه هنوز تعمیر نشده"} << 0;
    QTest::newRow("returned and never repaired: returned wins")
        << with(with(repairedJob(), "date_tamir", ""), "date_bargasht", "1403/08/11") << QString()
        << QStringList{"این دستگاه برگشت داده شده"} << 0;
    QTest::newRow("no selected job") << repairedJob() << "" << QStringList{} << 0;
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
    const qint64 id = addJob(env, job);
    env.state.SelectedId = selectedId.isNull() ? QString::number(id) : selectedId;
    RecordingPreview preview;
    receipt::showReceipt(env.ctx, nullptr, preview);
    QCOMPARE(env.messages.shown, messages);
    QCOMPARE(preview.documents.size(), previews);
}

void TestReceipt::eachPressReadsTheRowAfresh()
{
    TestEnv env;
    env.state.SelectedId = QString::number(addJob(env, repairedJob()));
    registerJobsScreens(env.screens);
    QVERIFY(env.screens.contains("Receipt") && env.screens.contains("Formcall"));
    RecordingPreview preview;
    receipt::showReceipt(env.ctx, nullptr, preview);
    env.exec("update TableTamirat set st_mandeh = '0'");
    receipt::showReceipt(env.ctx, nullptr, preview);
    QCOMPARE(preview.documents.size(), 2);
    QVERIFY(pdftext::text(preview.documents.at(0)).contains("مبلغ مانده:200,000"));
    QVERIFY(pdftext::text(preview.documents.at(1)).contains("مبلغ مانده:0"));
}

QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"

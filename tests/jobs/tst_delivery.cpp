/*
 * Drives the delivery dialog through runStep with the register's SpeedButton5 and judges each run
 * by three things: how the dialog ended, which messages appeared and what TableTamirat and
 * TablePrice hold afterwards. repairedJob gives each test its starting job, repaired but not yet
 * delivered. Successful saves must write the delivery date on the job and at most one payment row.
 * Refused or failed saves must leave both tables as they were, so those tests read the database
 * again and do not rely on the dialog's result.
 */
#include "core/sentences.h"
#include "jobfixture.h"

#include <QtTest>

// Handing a device back: the counter payment and its settlement, a job that
// already has payments, the amount limit, and a failure that leaves nothing.
class TestDelivery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counterPayment_data();
    void counterPayment();
    void jobWithPayments();
    void refusals_data();
    void refusals();
    void failureLeavesNothing();

private:
    static QString repairedJob(JobEnv& env, qint64 price);
};

// The job starts with mandeh equal to price, so nothing counts as paid, and with no delivery date,
// so a date found later can only come from the save. The returned id is what jobColumn and
// paymentCount look up. The tamirkar_id of 4 turns up again on the payment row that counterPayment
// reads.
QString TestDelivery::repairedJob(JobEnv& env, qint64 price)
{
    return addJob(env, {{"code", 31},
                        {"date_tamir", "1403/08/10"},
                        {"price", price},
                        {"mandeh", price},
                        {"tamirkar_id", "4"},
                        {"status", "بدهکار"}});
}

// The expected mandeh is 800,000 less the amount: 300,000 leaves 500,000 and the status unchanged,
// and only a remainder of 0 settles the job. An empty amount writes no payment row at all, not a
// row of zero.
void TestDelivery::counterPayment_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("mandeh");
    QTest::addColumn<QString>("status");
    QTest::newRow("paid in full") << "800,000" << 1 << qint64(0) << "تسویه شده";
    QTest::newRow("nothing taken") << "" << 0 << qint64(800000) << "بدهکار";
    QTest::newRow("part paid") << "300,000" << 1 << qint64(500000) << "بدهکار";
}

void TestDelivery::counterPayment()
{
    QFETCH(QString, amount);
    QFETCH(int, rows);
    QFETCH(qint64, mandeh);
    QFETCH(QString, status);
    JobEnv env;
    const QString id = repairedJob(env, 800000);
    env.messages.answers = {false};
    const StepRun run =
        runStep(env, "SpeedButton5", {{"Edit1", amount}, {"RichEdit1", "تحویل به خود مشتری"}});
    // With no earlier payment the amount opens empty; jobWithPayments shows it opening with the
    // sum already paid.
    QCOMPARE(run.opening.value("Edit1"), QString());
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(env.messages.shown, QStringList{});
    QCOMPARE(jobColumn(env, id, "date_tahvil").toString(), QString("1403/08/18"));
    // dtv holds the same day as a number, year, month and day run together: 1403/08/18 becomes
    // 14030818.
    QCOMPARE(jobColumn(env, id, "dtv").toLongLong(), 14030818);
    QCOMPARE(jobColumn(env, id, "descr_tahvil").toString(), QString("تحویل به خود مشتری"));
    QCOMPARE(paymentCount(env, id), rows);
    QCOMPARE(jobColumn(env, id, "mandeh").toLongLong(), mandeh);
    QCOMPARE(jobColumn(env, id, "status").toString(), status);
    if (rows) {
        QSqlQuery payment = env.exec("select * from TablePrice");
        QVERIFY(payment.next());
        // st_price keeps the amount as it was typed, thousands separator included, so it is
        // compared as text.
        QCOMPARE(payment.value("st_price").toString(), amount);
        QCOMPARE(payment.value("ddate").toString(), QString("1403/08/18"));
        QCOMPARE(payment.value("dd").toLongLong(), 14030818);
        QCOMPARE(payment.value("tamirkar_id").toString(), QString("4"));
        QVERIFY(payment.value("typeprice").isNull());
    }
}

// A job with 350,000 paid of 800,000 opens with that sum in Edit1. Saving it untouched must
// deliver the device without booking the money a second time, hence one payment row before and
// after.
void TestDelivery::jobWithPayments()
{
    JobEnv env;
    const QString id = repairedJob(env, 800000);
    addPayment(env, PaymentRow(id).amount(350000));
    env.messages.answers = {false};
    const StepRun run = runStep(env, "SpeedButton5", {});
    QCOMPARE(run.opening.value("Edit1"), QString("350,000"));
    // The rule is shown before the save: what was paid, what is owed, and where money is taken.
    const QString paidLine = run.opening.value("PaidLine");
    for (const QString& part : {QString("پرداخت شده: 350,000 تومان"), QString("مانده: 450,000 تومان"),
                                QString("پنجره دریافت مبلغ (F6)")})
        QVERIFY2(paidLine.contains(part), qPrintable(paidLine));
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(env.messages.shown, QStringList{});
    QCOMPARE(paymentCount(env, id), 1);
    QCOMPARE(jobColumn(env, id, "date_tahvil").toString(), QString("1403/08/18"));

    // A job without payments says nothing of them.
    JobEnv unpaid;
    repairedJob(unpaid, 800000);
    unpaid.messages.answers = {false};
    // fieldText returns an empty string for a hidden label but a "<no field ...>" text for a
    // missing one, so this also fails if PaidLine is renamed.
    QCOMPARE(runStep(unpaid, "SpeedButton5", {}).opening.value("PaidLine"), QString());
}

// The fee itself is still allowed, as "paid in full" shows; one toman more, 800001, is not. The
// second row types nothing: Edit1 opens with 150,000 against a fee of 100,000 and is refused as it
// stands. With a price of 0 even 1 is too much.
void TestDelivery::refusals_data()
{
    QTest::addColumn<qint64>("price");
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<FieldValues>("fields");
    QTest::addColumn<QString>("message");
    const QString above = "بیش از مبلغ تعمیر نمیتوانید دریافت نمایید";
    QTest::newRow("one toman above the fee")
        << qint64(800000) << qint64(0) << FieldValues{{"Edit1", "800001"}} << above;
    QTest::newRow("paid more than the fee, as opened")
        << qint64(100000) << qint64(150000) << FieldValues{} << above;
    QTest::newRow("returned job takes nothing")
        << qint64(0) << qint64(0) << FieldValues{{"Edit1", "1"}} << above;
    QTest::newRow("no date") << qint64(800000) << qint64(0) << FieldValues{{"SolarDatePicker1", ""}}
                             << "لطفا تاریخ تحویل  دستگاه را مشخص نمایید";
    QTest::newRow("amount is no number") << qint64(800000) << qint64(0) << FieldValues{{"Edit1", "12%"}}
                                         << "لطفا مبلغ را بصورت عدد وارد نمایید";
}

void TestDelivery::refusals()
{
    QFETCH(qint64, price);
    QFETCH(qint64, paid);
    QFETCH(FieldValues, fields);
    QFETCH(QString, message);
    JobEnv env;
    const QString id = repairedJob(env, price);
    if (paid)
        addPayment(env, PaymentRow(id).amount(paid));
    const StepRun run = runStep(env, "SpeedButton5", fields);
    // The whole list is compared, so one refusal must show exactly one message.
    QCOMPARE(env.messages.shown, QStringList{message});
    QCOMPARE(run.result, int(QDialog::Rejected));
    // The refused value waits selected in its field, to be typed again.
    QVERIFY2(run.retyping, qPrintable(run.focused));
    QVERIFY(jobColumn(env, id, "date_tahvil").isNull());
    // A payment made by the fixture stays, and the refused save adds none: 1 row if something was
    // paid before, otherwise 0.
    QCOMPARE(paymentCount(env, id), paid ? 1 : 0);
}

void TestDelivery::failureLeavesNothing()
{
    JobEnv env;
    const QString id = repairedJob(env, 800000);
    // The counter payment fails after the job row took its delivery date.
    enginedetails::failWrites(env, "INSERT ON TablePrice");
    const StepRun run = runStep(env, "SpeedButton5", {{"Edit1", "800,000"}});
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(env.messages.shown, QStringList{sentences::kSaveFailed});
    // The date had already been written when the insert failed, so a null here means that both
    // writes were undone together.
    QVERIFY(jobColumn(env, id, "date_tahvil").isNull());
    // The amount typed would have settled the job in full; the old status shows that this change
    // was undone too.
    QCOMPARE(jobColumn(env, id, "status").toString(), QString("بدهکار"));
    QCOMPARE(env.gsm.opens, 0);
}

QTEST_MAIN(TestDelivery)
#include "tst_delivery.moc"

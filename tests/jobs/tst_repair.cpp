/*
 * Each test seeds a job in its own JobEnv, drives the repair step through runStep with
 * "SpeedButton3" and a set of field values, then checks the dialog result, the messages and the
 * row in TableTamirat. The accepted runs follow the fee into the balance and status columns, while
 * the rejected ones check that the job is unchanged and that the gsm side was not opened. Two of
 * the tests are table-driven, so their data slots hold the cases and the bodies hold the shared
 * assertions.
 */
#include "core/money.h"
#include "core/sentences.h"
#include "jobfixture.h"
#include "jobs/ui/jobnotification.h"

#include <QtTest>

// Recording a repair: the columns written, the settlement that follows the new
// fee, the rules in order, and a step that fails half-way leaving nothing.
class TestRepair : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds a data slot by the test's name plus "_data" and runs the test once per row, so
    // both names must change together.
    void settlementFollowsFee_data();
    void settlementFollowsFee();
    void validationInOrder_data();
    void validationInOrder();
    void returnedJobBecomesRepaired();
    void failureLeavesNothing();
};

void TestRepair::settlementFollowsFee_data()
{
    // Column names and types here must match the QFETCH lines in the test, because they are looked
    // up by name at run time.
    QTest::addColumn<QList<qint64>>("payments");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<qint64>("mandeh");
    QTest::addColumn<QString>("stMandeh");
    QTest::addColumn<QString>("status");
    // The expected balance is the fee minus the sum of the payments, so with none paid the whole
    // 800,000 stays owed.
    QTest::newRow("no payments") << QList<qint64>{} << "800,000" << qint64(800000) << "800,000"
                                 << "بدهکار";
    // Two payments make 150,000, and 100,000 - 150,000 = -50,000. An overpaid job gets an empty
    // status, not the settled one, which belongs to a balance of exactly zero.
    QTest::newRow("below the paid sum")
        << QList<qint64>{100000, 50000} << "100,000" << qint64(-50000) << "-50,000"
        << "";
    QTest::newRow("equal to the paid sum") << QList<qint64>{300000} << "300,000" << qint64(0) << "0"
                                           << "تسویه شده";
}

void TestRepair::settlementFollowsFee()
{
    QFETCH(QList<qint64>, payments);
    QFETCH(QString, fee);
    QFETCH(qint64, mandeh);
    QFETCH(QString, stMandeh);
    QFETCH(QString, status);
    JobEnv env;
    const QString id = addJob(env, {{"code", 152}, {"status", "نامشخص"}, {"phone", "09121234567"}});
    for (qint64 amount : payments)
        addPayment(env, PaymentRow(id).amount(amount));
    // Answers yes to the one question asserted below, after which a single message goes to the
    // job's phone.
    env.messages.answers = {true};
    const StepRun run =
        runStep(env, "SpeedButton3", {{"Edit1", fee}, {"Edit2", "250000"}, {"RichEdit1", "تعویض خازن"}});
    // No date is passed to the step, so the date columns checked further down come from this
    // prefilled value.
    QCOMPARE(run.opening.value("SolarDatePicker1"), QString("1403/08/18"));
    QCOMPARE(run.result, int(QDialog::Accepted));
    // No filter is needed, as this environment holds just the one job.
    QSqlQuery job = env.exec("select * from TableTamirat");
    QVERIFY(job.next());
    // The parse result is dereferenced unchecked, so a new row needs a fee that parses. It must
    // also be typed with its separators, since st_price is compared with the same text.
    QCOMPARE(job.value("price").toLongLong(), *money::parse(fee));
    QCOMPARE(job.value("st_price").toString(), fee);
    QCOMPARE(job.value("hazineh").toLongLong(), 250000);
    // The cost was typed as 250000, so the grouping in the text column is added by the step.
    QCOMPARE(job.value("st_hazineh").toString(), QString("250,000"));
    QCOMPARE(job.value("date_tamir").toString(), QString("1403/08/18"));
    // The numeric date is the same day without slashes: 1403/08/18 gives 14030818.
    QCOMPARE(job.value("dt").toLongLong(), 14030818);
    QCOMPARE(job.value("descr_tamir").toString(), QString("تعویض خازن"));
    QCOMPARE(job.value("mandeh").toLongLong(), mandeh);
    QCOMPARE(job.value("st_mandeh").toString(), stMandeh);
    QCOMPARE(job.value("status").toString(), status);
    QCOMPARE(env.messages.asked, QStringList{notifyQuestion(false)});
    QCOMPARE(env.gsm.sent.size(), 1);
    QCOMPARE(env.gsm.sent.first().first, QString("09121234567"));
}

void TestRepair::validationInOrder_data()
{
    QTest::addColumn<FieldValues>("fields");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // The date has to be blanked explicitly because the dialog opens with one filled in. Fee,
    // cost, date and description are all missing here, and the fee is reported first.
    QTest::newRow("nothing") << FieldValues{{"SolarDatePicker1", ""}} << "لطفا دستمزد تعمیر را مشخص نمایید"
                             << "Edit1";
    QTest::newRow("zero fee shows empty")
        << FieldValues{{"Edit1", "0"}, {"Edit2", "5"}} << "لطفا دستمزد تعمیر را مشخص نمایید"
        << "Edit1";
    // Cost and date are both missing, which pins the cost check ahead of the date check.
    QTest::newRow("no cost") << FieldValues{{"Edit1", "5"}, {"SolarDatePicker1", ""}, {"RichEdit1", "تعویض"}}
                             << "لطفا هزینه تعمیر را مشخص نمایید"
                             << "Edit2";
    // The description is missing as well, so this row puts the date before it.
    QTest::newRow("no date") << FieldValues{{"Edit1", "5"}, {"Edit2", "5"}, {"SolarDatePicker1", ""}}
                             << "لطفا تاریخ تعمیر دستگاه را مشخص نمایید"
                             << "SolarDatePicker1";
    QTest::newRow("no description") << FieldValues{{"Edit1", "5"}, {"Edit2", "5"}}
                                    << "لطفا شرح تعمیر دستگاه را مختصر وارد نمایید"
                                    << "RichEdit1";
    // Every field is filled, so only the number check can reject this input.
    QTest::newRow("a fee that is no number")
        << FieldValues{{"Edit1", "5%"}, {"Edit2", "5"}, {"RichEdit1", "ok"}}
        << "لطفا مبلغ را بصورت عدد وارد نمایید"
        << "Edit1";
    QTest::newRow("a cost that is no number")
        << FieldValues{{"Edit1", "5"}, {"Edit2", "5'"}, {"RichEdit1", "ok"}}
        << "لطفا مبلغ را بصورت عدد وارد نمایید"
        << "Edit2";
}

void TestRepair::validationInOrder()
{
    QFETCH(FieldValues, fields);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    JobEnv env;
    const QString id = addJob(env, {{"code", 1}, {"status", "نامشخص"}});
    const StepRun run = runStep(env, "SpeedButton3", fields);
    // Comparing the whole list also proves that checking stops at the first broken rule, with no
    // second message.
    QCOMPARE(env.messages.shown, QStringList{message});
    QCOMPARE(run.result, int(QDialog::Rejected));
    // The next keys go where the message sends the clerk, not into the description.
    QCOMPARE(run.focused, focused);
    // The job was added without a price, so null means the rejected step wrote none.
    QVERIFY(jobColumn(env, id, "price").isNull());
    QCOMPARE(env.gsm.opens, 0);
}

void TestRepair::returnedJobBecomesRepaired()
{
    JobEnv env;
    const QString id = addJob(env, {{"code", 1},
                                    {"status", "غیرقابل تعمیر"},
                                    {"date_bargasht", "1403/08/05"},
                                    {"db", 14030805},
                                    {"descr_bargasht", "قطعه نیست"},
                                    {"date_tamir", ""},
                                    {"price", 0}});
    const StepRun run = runStep(env, "SpeedButton3",
                                {{"Edit1", "400,000"}, {"Edit2", "100,000"}, {"RichEdit1", "قطعه رسید"}});
    QCOMPARE(run.result, int(QDialog::Accepted));
    // Repairing a returned job clears its return date in both forms, text and number, but keeps
    // the return description.
    QCOMPARE(jobColumn(env, id, "date_bargasht").toString(), QString());
    QCOMPARE(jobColumn(env, id, "db").toLongLong(), 0);
    QCOMPARE(jobColumn(env, id, "descr_bargasht").toString(), QString("قطعه نیست"));
    // With no payments the balance is the full 400,000, so the settlement replaces the returned
    // status with the owing one.
    QCOMPARE(jobColumn(env, id, "status").toString(), QString("بدهکار"));
}

void TestRepair::failureLeavesNothing()
{
    JobEnv env;
    const QString id = addJob(env, {{"code", 1}, {"status", "نامشخص"}});
    // The settlement's write fails after the repair columns were written.
    enginedetails::failWrites(env, "UPDATE OF status ON TableTamirat");
    const StepRun run = runStep(env, "SpeedButton3",
                                {{"Edit1", "800,000"}, {"Edit2", "100,000"}, {"RichEdit1", "تعویض برد"}});
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(env.messages.shown, QStringList{sentences::kSaveFailed});
    // Null in these columns shows the earlier repair write was undone along with the failed one.
    QVERIFY(jobColumn(env, id, "price").isNull());
    QVERIFY(jobColumn(env, id, "date_tamir").isNull());
    QCOMPARE(jobColumn(env, id, "status").toString(), QString("نامشخص"));
    // Notification must come after a successful save, otherwise the customer could hear of a
    // repair that was not recorded.
    QCOMPARE(env.gsm.opens, 0);
}

// The .moc include below is required because the Q_OBJECT class is declared in a .cpp file, not a
// header.
QTEST_MAIN(TestRepair)
#include "tst_repair.moc"

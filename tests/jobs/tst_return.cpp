#include "jobfixture.h"

#include <QtTest>

// Returning a device unrepaired: the wallet transfer offer, the payment rows
// and the job columns, the rules, and a failure that leaves the rows in place.
class TestReturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void transferOfferedForPaidJobs_data();
    void transferOfferedForPaidJobs();
    void validationInOrder_data();
    void validationInOrder();
    void failureLeavesPaymentsInPlace();

private:
    static QString paidRepairedJob(JobEnv& env, const QString& accountId);
};

QString TestReturn::paidRepairedJob(JobEnv& env, const QString& accountId)
{
    const QString id = addJob(env, {{"code", 21},
                                    {"tamirkar_id", accountId},
                                    {"tamirkar_name", accountId.isEmpty() ? "" : "تعمیرگاه نور"},
                                    {"date_tamir", "1403/08/10"},
                                    {"dt", 14030810},
                                    {"price", 200000},
                                    {"st_price", "200,000"},
                                    {"mandeh", 50000},
                                    {"hazineh", 20000},
                                    {"status", "بدهکار"}});
    addPayment(env, id, 100000);
    addPayment(env, id, 50000);
    return id;
}

void TestReturn::transferOfferedForPaidJobs_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("paid");
    QTest::newRow("account customer with two payments") << true << true;
    QTest::newRow("walk-in with payments") << false << true;
    QTest::newRow("nothing paid") << true << false;
}

void TestReturn::transferOfferedForPaidJobs()
{
    QFETCH(bool, account);
    QFETCH(bool, paid);
    JobEnv env;
    const QString accountId = account ? addAccount(env, "تعمیرگاه نور", "09121234567", 10000) : QString();
    const QString id = paidRepairedJob(env, accountId);
    if (!paid)
        env.exec("delete from TablePrice");
    QList<QPair<qint64, QString>> offers;
    env.screens.add("FormResultprice", [&](AppContext& ctx, QWidget*) {
        offers << qMakePair(ctx.state.JobPaidSum, ctx.state.SelectedAccountId);
        // The transfer dialog would book its own change; the return must see the rows still there.
        QCOMPARE(paymentCount(env, id), 2);
    });
    env.messages.answers = {false};
    const StepRun run = runStep(env, "SpeedButton7", {{"RichEdit1", "قطعه یافت نشد"}});
    QCOMPARE(run.result, int(QDialog::Accepted));
    if (paid)
        QCOMPARE(offers, (QList<QPair<qint64, QString>>{qMakePair(qint64(150000), accountId)}));
    else
        QVERIFY(offers.isEmpty());
    QCOMPARE(paymentCount(env, id), 0);
    QSqlQuery job = env.exec("select * from TableTamirat");
    QVERIFY(job.next());
    QCOMPARE(job.value("price").toLongLong(), 0);
    QCOMPARE(job.value("st_price").toString(), QString("0"));
    QCOMPARE(job.value("mandeh").toLongLong(), 0);
    QCOMPARE(job.value("st_mandeh").toString(), QString("0"));
    QCOMPARE(job.value("date_tamir").toString(), QString());
    QCOMPARE(job.value("dt").toLongLong(), 0);
    QCOMPARE(job.value("date_bargasht").toString(), QString("1403/08/18"));
    QCOMPARE(job.value("db").toLongLong(), 14030818);
    QCOMPARE(job.value("descr_bargasht").toString(), QString("قطعه یافت نشد"));
    QCOMPARE(job.value("status").toString(), QString("غیرقابل تعمیر"));
    QCOMPARE(job.value("hazineh").toLongLong(), 20000);
    // No to the SMS question still saves and closes the modem link.
    QCOMPARE(env.gsm.sent.size(), 0);
    QCOMPARE(env.gsm.closes, 1);
}

void TestReturn::validationInOrder_data()
{
    QTest::addColumn<FieldValues>("fields");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << FieldValues{{"SolarDatePicker1", ""}}
                             << "لطفا تاریخ عدم تعمیر دستگاه را مشخص نمایید";
    QTest::newRow("no reason") << FieldValues{} << "لطفا شرح عدم تعمیر دستگاه را مختصر وارد نمایید";
}

void TestReturn::validationInOrder()
{
    QFETCH(FieldValues, fields);
    QFETCH(QString, message);
    JobEnv env;
    const QString id = paidRepairedJob(env, QString());
    bool offered = false;
    env.screens.add("FormResultprice", [&](AppContext&, QWidget*) { offered = true; });
    const StepRun run = runStep(env, "SpeedButton7", fields);
    QCOMPARE(env.messages.shown, QStringList{message});
    QCOMPARE(run.result, int(QDialog::Rejected));
    QVERIFY(!offered);
    QCOMPARE(paymentCount(env, id), 2);
}

void TestReturn::failureLeavesPaymentsInPlace()
{
    JobEnv env;
    const QString id = paidRepairedJob(env, QString());
    env.screens.add("FormResultprice", [](AppContext&, QWidget*) {});
    // The job update fails after the payment rows were deleted.
    env.exec(
        "create trigger fail_job before update on TableTamirat begin select raise(abort, 'locked'); end");
    const StepRun run = runStep(env, "SpeedButton7", {{"RichEdit1", "قطعه یافت نشد"}});
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(env.messages.shown, QStringList{"ذخیره اطلاعات انجام نشد و هیچ تغییری ثبت نگردید"});
    QCOMPARE(paymentCount(env, id), 2);
    QCOMPARE(jobColumn(env, id, "price").toLongLong(), 200000);
    QCOMPARE(jobColumn(env, id, "status").toString(), QString("بدهکار"));
}

QTEST_MAIN(TestReturn)
#include "tst_return.moc"

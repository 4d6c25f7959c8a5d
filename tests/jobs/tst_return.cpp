#include "accounts/ui/formresultprice.h"
#include "app/input/fields.h"
#include "core/sentences.h"
#include "jobfixture.h"
#include "jobs/returnservice.h"
#include "jobs/ui/jobnotification.h"

#include <QtTest>

// Returning a device unrepaired: the wallet transfer offer, the payment rows
// and the job columns, the rules, and a failure that leaves the wallet and the
// rows as they were, so the paid sum is never counted twice.
class TestReturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void transferOfferedForPaidJobs_data();
    void transferOfferedForPaidJobs();
    void validationInOrder_data();
    void validationInOrder();
    void failureLeavesWalletAndPaymentsInPlace_data();
    void failureLeavesWalletAndPaymentsInPlace();
    void discountNeverBecomesWalletMoney_data();
    void discountNeverBecomesWalletMoney();
    void creditAboveWhatWasPaidIsRefused();

private:
    static QString paidRepairedJob(JobEnv& env, const QString& accountId);
};

namespace {

qint64 walletOf(JobEnv& env, const QString& accountId)
{
    return scalar(env.sql(), "select amount from TableTamirkar where id=:id", {{"id", accountId}})
        .toLongLong();
}

// The real transfer dialog as the return opens it; the user leaves the proposed
// amount or types another (`typed`), then presses `button`. Records what it proposed.
void offerTransfer(JobEnv& env, const QString& typed, const QString& button, QStringList* proposed)
{
    env.screens.add("FormResultprice", [typed, button, proposed](AppContext& ctx, QWidget* parent) {
        FormResultprice form(ctx, parent);
        form.show();
        *proposed << form.amountEdit()->text();
        if (!typed.isNull())
            form.amountEdit()->setText(typed);
        saveWindowShot(form, form.objectName());
        click(form, button.toLatin1().constData());
    });
}

} // namespace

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
    addPayment(env, PaymentRow(id).amount(100000));
    addPayment(env, PaymentRow(id).amount(50000));
    return id;
}

void TestReturn::transferOfferedForPaidJobs_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<qint64>("walletAfter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("account customer takes all that was paid")
        << true << true << QString() << "SpeedButton5" << qint64(160000) << QStringList{};
    QTest::newRow("account customer takes part") << true << true << "60,000"
                                                 << "SpeedButton5" << qint64(70000) << QStringList{};
    QTest::newRow("transfer cancelled")
        << true << true << QString() << "SpeedButton6" << qint64(10000) << QStringList{};
    QTest::newRow("walk-in with payments")
        << false << true << QString() << "SpeedButton5" << qint64(10000)
        << QStringList{"این کار مشتری ثابت ندارد؛ مبلغی به کیف پول منتقل نشد"};
    QTest::newRow("nothing paid") << true << false << QString() << "SpeedButton5" << qint64(10000)
                                  << QStringList{};
}

void TestReturn::transferOfferedForPaidJobs()
{
    QFETCH(bool, account);
    QFETCH(bool, paid);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(qint64, walletAfter);
    QFETCH(QStringList, shown);
    JobEnv env;
    const QString accountId = addAccount(env, AccountRow("تعمیرگاه نور").phone1("09121234567").wallet(10000));
    const QString id = paidRepairedJob(env, account ? accountId : QString());
    if (!paid)
        env.exec("delete from TablePrice");
    QStringList proposed;
    offerTransfer(env, typed, button, &proposed);
    env.messages.answers = {false};
    const StepRun run = runStep(env, "SpeedButton7", {{"RichEdit1", "قطعه یافت نشد"}});
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(proposed, paid ? QStringList{"150,000"} : QStringList{});
    QCOMPARE(env.messages.shown, shown);
    QCOMPARE(env.messages.asked, QStringList{notifyQuestion(false)});
    QCOMPARE(walletOf(env, accountId), walletAfter);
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

void TestReturn::failureLeavesWalletAndPaymentsInPlace_data()
{
    QTest::addColumn<QString>("failingWrite");
    QTest::newRow("job update fails after the rows went") << "UPDATE ON TableTamirat";
    QTest::newRow("payment rows cannot be deleted") << "DELETE ON TablePrice";
}

void TestReturn::failureLeavesWalletAndPaymentsInPlace()
{
    QFETCH(QString, failingWrite);
    JobEnv env;
    const QString accountId = addAccount(env, AccountRow("تعمیرگاه نور").phone1("09121234567").wallet(10000));
    const QString id = paidRepairedJob(env, accountId);
    QStringList proposed;
    offerTransfer(env, QString(), "SpeedButton5", &proposed);
    // Both writes come after the wallet was credited in the same step.
    enginedetails::failWrites(env, failingWrite);
    const StepRun run = runStep(env, "SpeedButton7", {{"RichEdit1", "قطعه یافت نشد"}});
    QCOMPARE(proposed, QStringList{"150,000"});
    QVERIFY(!run.closed);
    QCOMPARE(env.messages.shown, QStringList{sentences::kSaveFailed});
    QVERIFY(env.messages.asked.isEmpty());
    QCOMPARE(walletOf(env, accountId), 10000);
    QCOMPARE(scalar(env.sql(), "select str_amount from TableTamirkar").toString(), QString("10000"));
    QCOMPARE(paymentCount(env, id), 2);
    QCOMPARE(jobColumn(env, id, "price").toLongLong(), 200000);
    QCOMPARE(jobColumn(env, id, "status").toString(), QString("بدهکار"));
}

void TestReturn::discountNeverBecomesWalletMoney_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<qint64>("walletAfter");
    QTest::newRow("the proposed amount") << QString() << QStringList{} << qint64(110000);
    QTest::newRow("paid plus discount")
        << "150,000" << QStringList{"بیش از مبلغ پرداخت شده را نمیتوانید به کیف پول تعمیرکار انتقال دهید"}
        << qint64(10000);
}

// 100,000 received and a 50,000 discount: only the 100,000 was ever money.
void TestReturn::discountNeverBecomesWalletMoney()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QFETCH(qint64, walletAfter);
    JobEnv env;
    const QString accountId = addAccount(env, AccountRow("تعمیرگاه نور").phone1("09121234567").wallet(10000));
    const QString id = paidRepairedJob(env, accountId);
    env.exec("update TablePrice set typeprice=1 where price=50000");
    QStringList proposed;
    offerTransfer(env, typed, "SpeedButton5", &proposed);
    env.messages.answers = {false};
    runStep(env, "SpeedButton7", {{"RichEdit1", "قطعه یافت نشد"}});
    QCOMPARE(proposed, QStringList{"100,000"});
    QCOMPARE(env.messages.shown, shown);
    QCOMPARE(walletOf(env, accountId), walletAfter);
    QCOMPARE(paymentCount(env, id), 0);
}

void TestReturn::creditAboveWhatWasPaidIsRefused()
{
    JobEnv env;
    const QString accountId = addAccount(env, AccountRow("تعمیرگاه نور").phone1("09121234567").wallet(10000));
    const QString id = paidRepairedJob(env, accountId);
    env.exec("update TablePrice set typeprice=1 where price=50000");
    const ReturnService service(env.sql());
    QVERIFY_THROWS_EXCEPTION(DbError, service.save(id, {"1403/08/18", "قطعه یافت نشد"}, {accountId, 100001}));
    QCOMPARE(walletOf(env, accountId), 10000);
    QCOMPARE(paymentCount(env, id), 2);
    service.save(id, {"1403/08/18", "قطعه یافت نشد"}, {accountId, 100000});
    QCOMPARE(walletOf(env, accountId), 110000);
}

QTEST_MAIN(TestReturn)
#include "tst_return.moc"

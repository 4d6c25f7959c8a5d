#include "app/screens.h"
#include "directionmarks.h"
#include "jobfixture.h"
#include "modaldriver.h"
#include "typing.h"
#include "windowshot.h"

#include <QTableView>
#include <QtTest>

// One device's whole life, walked through the program's own screens as the
// program wires them: the register opens the intake, the repair, the payments
// window with its entry dialog and the delivery, each shown modally, while the
// rows, the settlement status, the wallet and the register's grid are read
// back after every step.
class TestJobLife : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deviceFromIntakeToDelivery();

private:
    void takeIn(QDialog& reg);
    void repair(QDialog& reg);
    void pay(QDialog& reg);
    void deliver(QDialog& reg);

    JobEnv* m_env = nullptr;
    ModalDriver* m_driver = nullptr;
    QString m_account;
    QString m_job;
};

namespace {

// The texts of the visible columns of a row of a window's grid (DBGrid1), as
// read, without the direction mark that keeps a minus sign in front.
QStringList gridRow(QWidget& window, int row)
{
    auto* grid = window.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QStringList texts;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            texts << withoutDirectionMarks(grid->model()->index(row, column).data().toString());
    return texts;
}

int gridRows(QWidget& window)
{
    return window.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
}

void type(QWidget& window, const char* field, const QString& keys)
{
    typeKeys(window.findChild<QWidget*>(QLatin1String(field)), keys);
}

// The job's payment rows as "kind price st_price", in booking order.
QStringList paymentRows(TestEnv& env, const QString& jobId)
{
    QSqlQuery rows =
        env.exec("select typeprice, price, st_price from TablePrice where id_tamirat=:id order by id",
                 {{"id", jobId}});
    QStringList texts;
    while (rows.next())
        texts << QStringLiteral("%1 %2 %3")
                     .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
    return texts;
}

// Status, remaining amount and its money text of the job.
QStringList settlement(TestEnv& env, const QString& jobId)
{
    return {jobColumn(env, jobId, "status").toString(), jobColumn(env, jobId, "mandeh").toString(),
            jobColumn(env, jobId, "st_mandeh").toString()};
}

qint64 wallet(TestEnv& env, const QString& accountId)
{
    return scalar(env.sql(), "select amount from TableTamirkar where id=:id", {{"id", accountId}})
        .toLongLong();
}

} // namespace

void TestJobLife::deviceFromIntakeToDelivery()
{
    JobEnv env;
    ModalDriver driver;
    m_env = &env;
    m_driver = &driver;
    env.state.CurrentUserType = QStringLiteral("admin");
    env.state.ShopName = QStringLiteral("موبایل پارس");
    registerAllScreens(env.screens);
    m_account = addAccount(env, AccountRow("تعمیرگاه نور").phone1("09121234567").wallet(100000));
    env.exec("update TableTamirkar set str_amount='100,000'");
    // SMS offer yes at intake, then no intake ticket; SMS no after the repair, yes at delivery.
    env.messages.answers = {true, false, false, true};

    driver.expect("FormTamirat", [this](QDialog& reg) {
        QCOMPARE(reg.windowTitle(), QString("لیست تعمیرات"));
        QCOMPARE(gridRows(reg), 0);
        takeIn(reg);
        repair(reg);
        pay(reg);
        deliver(reg);
        saveWindowShot(reg, "6-FormTamirat");
        reg.reject();
    });
    QVERIFY(env.screens.open("FormTamirat", env.ctx, nullptr));

    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());
    // The delivery of a paid job says before its save that money goes through the payments window,
    // so no box follows the save.
    QCOMPARE(env.messages.shown, QStringList());
    QCOMPARE(env.messages.asked.size(), 4);
    QCOMPARE(env.messages.unexpected, QStringList());
    QCOMPARE(env.gsm.sent.size(), 2);
    QCOMPARE(env.gsm.sent[0].first, QString("09121234567"));
    QVERIFY(env.gsm.sent[0].second.contains("دریافت گردید"));
    QVERIFY(env.gsm.sent[1].second.contains("تحویل داده شد"));
}

void TestJobLife::takeIn(QDialog& reg)
{
    m_driver->expect("FormAddTT", [](QDialog& intake) {
        QCOMPARE(intake.windowTitle(), QString("افزودن دستگاه جدید"));
        QCOMPARE(fieldText(intake, "Edit1"), QString("1"));
        QCOMPARE(fieldText(intake, "SolarDatePicker1"), QString("1403/08/18"));
        type(intake, "Edit2", "گوشی سامسونگ A52");
        setField(intake, "ComboBox1", "تعمیرگاه نور");
        type(intake, "Edit4", "09351112233");
        type(intake, "Edit3", "رضا احمدی");
        setField(intake, "RichEdit1", "صفحه نمایش روشن نمی شود");
        saveWindowShot(intake, "1-FormAddTT");
        click(intake, "SpeedButton5");
    });
    click(reg, "SpeedButton1");

    m_job = scalar(m_env->sql(), "select id from TableTamirat where code=1").toString();
    QVERIFY(!m_job.isEmpty());
    QCOMPARE(jobColumn(*m_env, m_job, "tamirkar_id").toString(), m_account);
    QCOMPARE(jobColumn(*m_env, m_job, "status").toString(), QString("نامشخص"));
    QCOMPARE(gridRows(reg), 1);
    QCOMPARE(gridRow(reg, 0), (QStringList{"1", "1403/08/18", "", "", "", "تعمیرگاه نور", "رضا احمدی",
                                           "گوشی سامسونگ A52", "", "", "نامشخص"}));
}

void TestJobLife::repair(QDialog& reg)
{
    m_driver->expect("FormDescr_tamir", [](QDialog& repair) {
        QCOMPARE(repair.windowTitle(), QString("تعمیر دستگاه"));
        type(repair, "Edit1", "450000");
        QCOMPARE(fieldText(repair, "Edit1"), QString("450,000"));
        type(repair, "Edit2", "120000");
        setField(repair, "RichEdit1", "ال سی دی تعویض شد");
        saveWindowShot(repair, "2-FormDescr_tamir");
        click(repair, "SpeedButton5");
    });
    click(reg, "SpeedButton3");

    QCOMPARE(settlement(*m_env, m_job), (QStringList{"بدهکار", "450000", "450,000"}));
    QCOMPARE(jobColumn(*m_env, m_job, "hazineh").toLongLong(), 120000);
    QCOMPARE(gridRow(reg, 0).mid(8), (QStringList{"450,000", "450,000", "بدهکار"}));
}

void TestJobLife::pay(QDialog& reg)
{
    m_driver->expect("FormPrice", [this](QDialog& payments) {
        QCOMPARE(payments.windowTitle(), QString("موجودی کیف پول این تعمیرکار: 100,000 تومان "));
        QCOMPARE(gridRows(payments), 0);

        m_driver->expect("FormAddPrice", [](QDialog& entry) {
            type(entry, "Edit1", "300000");
            saveWindowShot(entry, "4-FormAddPrice");
            click(entry, "SpeedButton5");
        });
        click(payments, "SpeedButton5");
        QCOMPARE(settlement(*m_env, m_job), (QStringList{"بدهکار", "150000", "150,000"}));

        m_driver->expect("FormAddPrice", [](QDialog& entry) {
            type(entry, "Edit1", "50000");
            click(entry, "SpeedButton5");
        });
        click(payments, "SpeedButton6");
        QCOMPARE(settlement(*m_env, m_job), (QStringList{"بدهکار", "100000", "100,000"}));

        // The wallet holds exactly what is still owed: the pre-filled amount settles the job.
        m_driver->expect("FormAddPrice", [](QDialog& entry) {
            QCOMPARE(fieldText(entry, "Edit1"), QString("100,000"));
            click(entry, "SpeedButton5");
        });
        click(payments, "SpeedButton2");
        QCOMPARE(settlement(*m_env, m_job), (QStringList{"تسویه شده", "0", "0"}));
        QCOMPARE(wallet(*m_env, m_account), 0);
        QCOMPARE(payments.windowTitle(), QString("دریافت مبلغ"));

        QCOMPARE(paymentRows(*m_env, m_job),
                 (QStringList{"0 300000 300,000", "1 50000 -50,000", "2 100000 100,000"}));
        QCOMPARE(gridRows(payments), 3);
        QCOMPARE(gridRow(payments, 1), (QStringList{"1403/08/18", "تخفیف", "-50,000"}));
        saveWindowShot(payments, "3-FormPrice");
        payments.reject();
    });
    click(reg, "SpeedButton6");

    QCOMPARE(gridRow(reg, 0).mid(8), (QStringList{"450,000", "0", "تسویه شده"}));
}

void TestJobLife::deliver(QDialog& reg)
{
    m_driver->expect("FormTahvil", [](QDialog& delivery) {
        QCOMPARE(delivery.windowTitle(), QString("تحویل دستگاه"));
        // What was paid shows in the amount box; the payments window already booked it.
        QCOMPARE(fieldText(delivery, "Edit1"), QString("450,000"));
        setField(delivery, "RichEdit1", "به تعمیرکار تحویل شد");
        saveWindowShot(delivery, "5-FormTahvil");
        click(delivery, "SpeedButton5");
    });
    click(reg, "SpeedButton5");

    QCOMPARE(jobColumn(*m_env, m_job, "date_tahvil").toString(), QString("1403/08/18"));
    QCOMPARE(jobColumn(*m_env, m_job, "dtv").toLongLong(), 14030818);
    // Everything was paid before: the delivery books nothing more.
    QCOMPARE(paymentRows(*m_env, m_job).size(), 3);
    QCOMPARE(settlement(*m_env, m_job), (QStringList{"تسویه شده", "0", "0"}));
    QCOMPARE(gridRow(reg, 0).mid(4, 1), QStringList{"1403/08/18"});
}

QTEST_MAIN(TestJobLife)
#include "tst_joblife.moc"

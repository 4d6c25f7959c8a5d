/*
 * Checks that calcu turns a job's price and its payments into a remaining balance, a grouped text
 * of that balance and a status. Both tests build a fresh TestEnv, insert rows into TableTamirat
 * and TablePrice, run the calculation and read the job row back from the database. Nothing is
 * returned to compare, so the stored columns are the whole result.
 */
#include "accounts/settlement.h"
#include "data/sql.h"
#include "testenv.h"

#include <QtTest>

class TestSettlement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void calcu_data();
    void calcu();
    void otherJobsUntouched();
};

void TestSettlement::calcu_data()
{
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QList<qint64>>("payments");
    QTest::addColumn<qint64>("mandeh");
    QTest::addColumn<QString>("stMandeh");
    QTest::addColumn<QString>("status");
    QTest::newRow("repaired, nothing paid") << QVariant(800000) << QList<qint64>{} << qint64(800000) << "800,000"
                                            << "بدهکار";
    QTest::newRow("part paid") << QVariant(500000) << QList<qint64>{300000} << qint64(200000) << "200,000"
                               << "بدهکار";
    QTest::newRow("paid and discounted") << QVariant(500000) << QList<qint64>{300000, 200000} << qint64(0) << "0"
                                         << "تسویه شده";
    // 100,000 - 150,000 leaves -50,000, and the status is then expected to be empty, neither owing
    // nor settled.
    QTest::newRow("price below paid") << QVariant(100000) << QList<qint64>{150000} << qint64(-50000) << "-50,000"
                                      << "";
    // A null price counts as 0, so a job without payments ends as settled.
    QTest::newRow("no price yet") << QVariant() << QList<qint64>{} << qint64(0) << "0" << "تسویه شده";
    QTest::newRow("beyond 32 bits") << QVariant(qint64(5000000000)) << QList<qint64>{1} << qint64(4999999999)
                                    << "4,999,999,999" << "بدهکار";
}

void TestSettlement::calcu()
{
    QFETCH(QVariant, price);
    QFETCH(QList<qint64>, payments);
    QFETCH(qint64, mandeh);
    QFETCH(QString, stMandeh);
    QFETCH(QString, status);
    TestEnv env;
    // The job starts with a status that no row expects, so even the empty status proves that the
    // column was rewritten.
    env.exec("insert into TableTamirat(code, price, status) values (1, :price, 'نامشخص')", {{"price", price}});
    // The id is handed over below with a space on either side, so calcu has to cope with padding.
    const QString id = scalar(env.sql(), "select id from TableTamirat").toString();
    for (qint64 p : payments)
        env.exec("insert into TablePrice(id_tamirat, price) values (:id, :p)", {{"id", id}, {"p", p}});

    ::calcu(env.sql(), " " + id + " ");

    QSqlQuery job = env.exec("select mandeh, st_mandeh, status from TableTamirat");
    QVERIFY(job.next());
    QCOMPARE(job.value("mandeh").toLongLong(), mandeh);
    QCOMPARE(job.value("st_mandeh").toString(), stMandeh);
    QCOMPARE(job.value("status").toString(), status);
}

void TestSettlement::otherJobsUntouched()
{
    TestEnv env;
    env.exec("insert into TableTamirat(code, price, status) values (1, 1000, 'نامشخص')");
    env.exec("insert into TableTamirat(code, price, status) values (2, 2000, 'نامشخص')");
    // Ids 1 and 2 rely on the new table numbering its rows from 1. Had job 2 been calculated, its
    // balance would be 2000 - 500 = 1500.
    env.exec("insert into TablePrice(id_tamirat, price) values (2, 500)");
    ::calcu(env.sql(), "1");
    QCOMPARE(scalar(env.sql(), "select status from TableTamirat where id=2").toString(), QStringLiteral("نامشخص"));
    // Null means never calculated; a 0 here would already be a written balance.
    QVERIFY(scalar(env.sql(), "select mandeh from TableTamirat where id=2").isNull());
    QCOMPARE(scalar(env.sql(), "select mandeh from TableTamirat where id=1").toLongLong(), 1000);
}

QTEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"

#include "data/jobchangefeed.h"
#include "data/sql.h"
#include "enginedetails.h"
#include "testenv.h"

#include <QtTest>

// The feed of changed jobs names each job whose listed columns changed, once
// it is looked at, on files and on a server alike.
class TestJobChangeFeed : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namesTheJobsChangedSinceTheLastLook();
    void openingTheConnectionAgainLosesTheChanges();
    void anotherCountersChangeIsHeard();

private:
    static QSet<qint64> changed(const JobChangeFeed& feed);
    static qint64 idOf(TestEnv& env, int code);
};

QSet<qint64> TestJobChangeFeed::changed(const JobChangeFeed& feed)
{
    const QVector<qint64> ids = feed.changed();
    return QSet<qint64>(ids.begin(), ids.end());
}

qint64 TestJobChangeFeed::idOf(TestEnv& env, int code)
{
    return scalar(env.sql(), "select id from TableTamirat where code = :c", {{"c", code}}).toLongLong();
}

void TestJobChangeFeed::namesTheJobsChangedSinceTheLastLook()
{
    TestEnv env;
    for (int code : {1, 2, 3, 4})
        env.exec("insert into TableTamirat(code, customer) values (:c, 'علی')", {{"c", code}});
    JobChangeFeed feed(env.db);
    feed.start();
    QCOMPARE(changed(feed), QSet<qint64>());

    env.exec("insert into TableTamirat(code, customer) values (5, 'رضا')");
    env.exec("update TableTamirat set status = 'بدهکار' where code = 1");
    const qint64 two = idOf(env, 2);
    env.exec("delete from TableTamirat where code = 2");
    // A fee or a payment is no column the register lists.
    env.exec("update TableTamirat set price = 9000 where code = 3");
    {
        Transaction undone(env.sql());
        env.exec("update TableTamirat set customer = 'رفته' where code = 4");
    }
    const QSet<qint64> expected{idOf(env, 5), idOf(env, 1), two};
    QCOMPARE(changed(feed), expected);

    // Starting again on the same connection keeps what is noted.
    feed.start();
    QCOMPARE(changed(feed), expected);
    feed.forget(feed.changed());
    QCOMPARE(changed(feed), QSet<qint64>());
    env.exec("update TableTamirat set customer = 'زهره' where code = 4");
    QCOMPARE(changed(feed), QSet<qint64>{idOf(env, 4)});
    QVERIFY(!feed.lost());
}

void TestJobChangeFeed::openingTheConnectionAgainLosesTheChanges()
{
    TestEnv env;
    JobChangeFeed feed(env.db);
    feed.start();
    env.exec("insert into TableTamirat(code) values (1)");
    QVERIFY(!feed.lost());
    env.openYear(QStringLiteral("1403"));
    QVERIFY(feed.lost());
    feed.start();
    QVERIFY(!feed.lost());
    QCOMPARE(changed(feed), QSet<qint64>());
}

void TestJobChangeFeed::anotherCountersChangeIsHeard()
{
    TestEnv env;
    Database other(QStringLiteral("other counter"));
    enginedetails::openAsAnotherCounter(env, other);
    JobChangeFeed feed(env.db);
    int heardByFeed = 0;
    feed.setOnHeard([&] { ++heardByFeed; });
    feed.start();
    QObject receiver;
    QList<qint64> heard;
    const QMetaObject::Connection hearing =
        hearJobChanges(env.db, &receiver, [&](qint64 job) { heard << job; });

    runSql(other.handle(), "insert into TableTamirat(code, customer) values (1, 'سامان')");
    const qint64 job = idOf(env, 1);
    if (!env.db.onServer()) {
        // A file has one program at a time: nothing is announced, nothing is heard.
        QVERIFY(!hearing);
        QTest::qWait(50);
        QCOMPARE(heard, QList<qint64>());
        QCOMPARE(heardByFeed, 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(heard, QList<qint64>{job}, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(heardByFeed > 0, 1000);
    QCOMPARE(changed(feed), QSet<qint64>{job});

    // Another year's jobs are not this year's.
    Database nextYear(QStringLiteral("next year"));
    nextYear.setServer(env.db.server());
    QString error;
    QVERIFY2(nextYear.openYearOnServer("1404", &error), qPrintable(error));
    runSql(nextYear.handle(), "insert into TableTamirat(code) values (2)");
    QTest::qWait(100);
    QCOMPARE(heard, QList<qint64>{job});
}

QTEST_GUILESS_MAIN(TestJobChangeFeed)
#include "tst_jobchangefeed.moc"

#include "data/dataroot.h"
#include "data/forwardrows.h"
#include "data/schema.h"
#include "data/sql.h"
#include "shoprows.h"
#include "testenv.h"
#include "testserver.h"

#include <QFileInfo>
#include <QtTest>

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newYearHasEmptyYearTables();
    void filesArePrivateAndVersioned();
    void secondYearKeepsCommonData();
    void codeOrdersNumerically();
    void transactionSpansBothFiles();
    void innerTransactionIsPartOfOuter_data();
    void innerTransactionIsPartOfOuter();
    void likeLiteralMatchesTypedTextOnly_data();
    void likeLiteralMatchesTypedTextOnly();
    void unopenableFileIsReported();
    void rowsReadOnceAsStored();
    void schemasAreVersionedOnServer();
    void unreachableServerIsReported();
    void yearOnServerIsAskedBeforeMade();
};

void TestDatabase::newYearHasEmptyYearTables()
{
    TestEnv env;
    for (const char* table : {"TableTamirat", "TablePrice", "Tablereport", "TableNemodar", "factor"})
        QCOMPARE(scalar(env.sql(), QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
    for (const char* table : {"TableTamirkar", "TableSettings", "UsersAccount", "groups", "anbar"})
        QCOMPARE(scalar(env.sql(), QStringLiteral("select count(*) from common.%1").arg(table)).toInt(), 0);
    QCOMPARE(scalar(env.sql(), "select coalesce(max(code), 0) + 1 from TableTamirat").toLongLong(), 1);
}

void TestDatabase::filesArePrivateAndVersioned()
{
    if (testengine::onServer())
        QSKIP("about SQLite files");
    TestEnv env;
    for (const QString& path : {env.state.CommonDbPath, env.state.YearDbPath}) {
        const QFileInfo info(path);
        QVERIFY2(info.exists(), qPrintable(path));
        QCOMPARE(info.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }
    QCOMPARE(scalar(env.sql(), "PRAGMA main.user_version").toInt(), schema::kYearVersion);
    QCOMPARE(scalar(env.sql(), "PRAGMA common.user_version").toInt(), schema::kCommonVersion);
    QCOMPARE(scalar(env.sql(), "PRAGMA main.journal_mode").toString(), QStringLiteral("delete"));
    QCOMPARE(scalar(env.sql(), "PRAGMA common.journal_mode").toString(), QStringLiteral("delete"));
}

void TestDatabase::secondYearKeepsCommonData()
{
    TestEnv env(QStringLiteral("1402"));
    addAccount(env, AccountRow("علی"));
    env.exec("insert into TableTamirat(code, devicename) values (7, 'old')");
    env.openYear(QStringLiteral("1403"));
    QString error;
    QVERIFY(env.db.onServer() ? env.db.serverHasYear(QStringLiteral("1402"), &error)
                              : QFileInfo::exists(yearDbPath(env.dir.path(), "1402")));
    QCOMPARE(scalar(env.sql(), "select count(*) from TableTamirat").toInt(), 0);
    QCOMPARE(scalar(env.sql(), "select name from TableTamirkar").toString(), QStringLiteral("علی"));
    env.openYear(QStringLiteral("1402"));
    QCOMPARE(scalar(env.sql(), "select code from TableTamirat").toInt(), 7);
}

void TestDatabase::codeOrdersNumerically()
{
    TestEnv env;
    env.exec("insert into TableTamirat(code) values (9)");
    env.exec("insert into TableTamirat(code) values (10)");
    QCOMPARE(scalar(env.sql(), "select max(code) + 1 from TableTamirat").toLongLong(), 11);
}

void TestDatabase::transactionSpansBothFiles()
{
    TestEnv env;
    addAccount(env, AccountRow("x").wallet(100));
    // A failure in the year file after writes to both files undoes both.
    try {
        Transaction tx(env.sql());
        runSql(env.sql(), "update TableTamirkar set amount = 0, str_amount = '0'");
        runSql(env.sql(), "insert into TablePrice(price) values (100)");
        runSql(env.sql(), "insert into TablePrice(no_such_column) values (1)");
        tx.commit();
        QFAIL("the injected failure did not stop the step");
    } catch (const DbError&) {
    }
    QCOMPARE(scalar(env.sql(), "select amount from TableTamirkar").toLongLong(), 100);
    QCOMPARE(scalar(env.sql(), "select count(*) from TablePrice").toInt(), 0);
}

void TestDatabase::innerTransactionIsPartOfOuter_data()
{
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<int>("rowsKept");
    QTest::newRow("both commit") << true << true << 2;
    QTest::newRow("inner fails, outer goes on") << false << true << 1;
    QTest::newRow("outer fails after inner committed") << true << false << 0;
}

// A step that is a transaction of its own may run inside a larger one: its
// commit is final only with the outer commit, its failure undoes only itself.
void TestDatabase::innerTransactionIsPartOfOuter()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(int, rowsKept);
    TestEnv env;
    {
        Transaction outer(env.sql());
        env.exec("insert into TablePrice(price) values (1)");
        {
            Transaction inner(env.sql());
            env.exec("insert into TablePrice(price) values (2)");
            if (innerCommits)
                inner.commit();
        }
        env.exec("insert into TableNemodar(val) values (3)");
        if (outerCommits)
            outer.commit();
    }
    QCOMPARE(scalar(env.sql(), "select count(*) from TablePrice").toInt(), rowsKept);
    QCOMPARE(scalar(env.sql(), "select count(*) from TableNemodar").toInt(), outerCommits ? 1 : 0);
    // The connection is out of every transaction: the next one begins afresh.
    Transaction next(env.sql());
    env.exec("insert into TablePrice(price) values (4)");
    next.commit();
    QCOMPARE(scalar(env.sql(), "select count(*) from TablePrice").toInt(), rowsKept + 1);
}

void TestDatabase::likeLiteralMatchesTypedTextOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("matches");
    QTest::newRow("percent") << "50%" << 1;
    QTest::newRow("underscore") << "a_b" << 1;
    QTest::newRow("apostrophe") << "O'Neil" << 1;
    QTest::newRow("plain") << "ab" << 0;
}

void TestDatabase::likeLiteralMatchesTypedTextOnly()
{
    QFETCH(QString, typed);
    QFETCH(int, matches);
    TestEnv env;
    for (const char* name : {"50%", "500", "a_b", "axb", "O'Neil"})
        env.exec("insert into TableTamirat(customer) values (:n)", {{"n", QString::fromUtf8(name)}});
    const int count =
        scalar(env.sql(), "select count(*) from TableTamirat where customer like :p escape '\\'",
               {{"p", "%" + likeLiteral(typed) + "%"}})
            .toInt();
    QCOMPARE(count, matches);
}

// Rows read forward from the engine's own statement: texts as stored, spaces
// and Persian letters included, NULL as empty, sums past 32 bits, and a
// statement the engine refuses reported, not read as no rows.
void TestDatabase::rowsReadOnceAsStored()
{
    TestEnv env;
    env.exec("insert into TableTamirat(code, customer, devicename, price) values"
             " (1, ' کاوه یزدانی ', 'Nour Co.', 5000000000), (2, null, '', 7)");
    ForwardRows rows(env.sql(),
                     QStringLiteral("select code, customer, devicename, price from TableTamirat"
                                    " where price >= :least and devicename like :device order by code"),
                     {{QStringLiteral("least"), 7}, {QStringLiteral("device"), QStringLiteral("%")}});
    QVERIFY(rows.next());
    QCOMPARE(rows.integer(0), 1);
    QCOMPARE(rows.text(1).toString(), QStringLiteral(" کاوه یزدانی "));
    QCOMPARE(rows.text(2).toString(), QStringLiteral("Nour Co."));
    QCOMPARE(rows.integer(3), Q_INT64_C(5000000000));
    QVERIFY(rows.next());
    QVERIFY(rows.text(1).isEmpty());
    QCOMPARE(rows.text(3).toString(), QStringLiteral("7"));
    QVERIFY(!rows.next());

    QVERIFY_THROWS_EXCEPTION(DbError, ForwardRows(env.sql(), QStringLiteral("select nothing from nowhere"), {}));
}

void TestDatabase::unopenableFileIsReported()
{
    if (testengine::onServer())
        QSKIP("about SQLite files; a server that cannot be reached is tested below");
    QTemporaryDir dir;
    // A folder where the file should be cannot be opened as a database.
    QDir(dir.path()).mkpath("DataBase/1403.db");
    Database db(QStringLiteral("broken"));
    QString error, failed;
    QVERIFY(!db.open(commonDbPath(dir.path()), yearDbPath(dir.path(), "1403"), &error, &failed));
    QCOMPARE(failed, yearDbPath(dir.path(), "1403"));
    QVERIFY(!error.isEmpty());
    QVERIFY(!db.isOpen());
}

void TestDatabase::schemasAreVersionedOnServer()
{
    if (!testengine::onServer())
        QSKIP("about schemas on a PostgreSQL server");
    TestEnv env;
    QCOMPARE(scalar(env.sql(), "select version from year_1403.schema_version").toInt(), schema::kYearVersion);
    QCOMPARE(scalar(env.sql(), "select version from common.schema_version").toInt(), schema::kCommonVersion);
    // Opening again finds the tables made and changes nothing.
    env.exec("insert into TableTamirat(code) values (5)");
    env.openYear(QStringLiteral("1403"));
    QCOMPARE(scalar(env.sql(), "select count(*) from year_1403.schema_version").toInt(), 1);
    QCOMPARE(scalar(env.sql(), "select code from TableTamirat").toInt(), 5);
    // Amounts are 64-bit: a sum past 2^31 Toman is kept to the last digit.
    env.exec("update TableTamirat set price = 9000000000123");
    QCOMPARE(scalar(env.sql(), "select price from TableTamirat").toLongLong(), 9000000000123LL);
}

void TestDatabase::unreachableServerIsReported()
{
    QTemporaryDir dir;
    DatabaseServer server;
    server.engine = DatabaseServer::Engine::Postgresql;
    // A socket folder without a server in it.
    server.host = dir.path();
    server.name = QStringLiteral("shop");
    Database db(QStringLiteral("unreachable"));
    db.setServer(server);
    QString error;
    QVERIFY(!db.openYearOnServer(QStringLiteral("1403"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!db.isOpen());
    error.clear();
    QVERIFY(!db.serverHasYear(QStringLiteral("1403"), &error));
    QVERIFY(!error.isEmpty());
}

void TestDatabase::yearOnServerIsAskedBeforeMade()
{
    if (!testengine::onServer())
        QSKIP("about schemas on a PostgreSQL server");
    TestEnv env;
    QString error;
    QVERIFY(env.db.serverHasYear(QStringLiteral("1403"), &error));
    QVERIFY(!env.db.serverHasYear(QStringLiteral("1404"), &error));
    QVERIFY(error.isEmpty());
    // Only four digits make a year: nothing else reaches a schema name.
    QVERIFY(!env.db.serverHasYear(QStringLiteral("1403; drop schema common"), &error));
    Database other(QStringLiteral("other"));
    other.setServer(env.db.server());
    QVERIFY(!other.openYearOnServer(QStringLiteral("14x3"), &error));
    QVERIFY(!env.db.serverHasYear(QStringLiteral("1404"), &error));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"

#include "accounts/journal.h"
#include "accounts/wallet.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/migration.h"
#include "data/sql.h"
#include "jobs/jobsrepository.h"
#include "manualclock.h"
#include "reports/cash/cashreport.h"
#include "testserver.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kYears = {QStringLiteral("1402"), QStringLiteral("1403")};
const QStringList kAccounts = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// A small shop of two years on SQLite files: account customers with wallets,
// users, a warehouse, jobs with payments, and the journal of the money moved.
void fillShop(const QString& dataRoot)
{
    ManualClock clock{QDateTime()};
    Database db(QStringLiteral("migration-fixture"));
    db.setClock(clock);
    QString error, failed;
    for (const QString& year : kYears) {
        if (!db.open(commonDbPath(dataRoot), yearDbPath(dataRoot, year), &error, &failed))
            throw DbError(error);
        const QSqlDatabase sql = db.handle();
        if (year == kYears.first()) {
            for (const char* statement :
                 {"insert into TableTamirkar(name, phone1, amount, str_amount) values ('علی رضایی', '0912', "
                  "0, '0')",
                  "insert into TableTamirkar(name, amount, str_amount) values ('مهدی', 0, '0')",
                  "insert into TableTamirkar(name, amount, str_amount) values ('کاوه', 0, '0')",
                  "insert into UsersAccount(Usern, Passwd, UserType, chk1) values ('Admin', 'x', 'مدیر', 1)",
                  "insert into UsersAccount(Usern, Passwd, UserType, chk1) values ('sara', 'y', 'کاربر', 0)",
                  "insert into groups(name) values ('قطعات')",
                  "insert into anbar(group_id, name, tedad, price, st_price) values ('1', 'خازن', 40, 2500, "
                  "'2,500')",
                  "insert into anbar(group_id, name, tedad, price, st_price) values ('1', 'برد', 2, 1800000, "
                  "'')",
                  "insert into TableSettings(company, msg) values ('تعمیرگاه نمونه', 'سلام')"})
                runSql(sql, QString::fromUtf8(statement));
        }
        const qint64 base = year.toLongLong() * 10;
        // The last job is removed: its id is never to be given again.
        for (int i = 1; i <= 4; ++i)
            runSql(sql,
                   QStringLiteral(
                       "insert into TableTamirat(code, devicename, customer, tamirkar_id, tamirkar_name,"
                       " status, hazineh, price, mandeh, date_daryaft, dd)"
                       " values (:code, 'گوشی', 'مشتری', :account, 'علی رضایی', 'تعمیر شد', :cost,"
                       " :price, :owed, :date, :dd)"),
                   {{"code", base + i},
                    {"account", i == 1 ? QStringLiteral("1") : QString()},
                    {"cost", 100000 * i},
                    {"price", 350000 * i},
                    {"owed", 350000 * i - 50000},
                    {"date", year + QStringLiteral("/02/1") + QString::number(i)},
                    {"dd", year.toLongLong() * 10000 + 210 + i}});
        runSql(sql, QStringLiteral("delete from TableTamirat where code = :code"), {{"code", base + 4}});
        // A cost never entered, as the old screens left it.
        runSql(sql, QStringLiteral("update TableTamirat set hazineh = '' where code = :code"),
               {{"code", base + 3}});
        runSql(sql, QStringLiteral("insert into factor(factno, type_fact, Name) values (1, 1, 'فاکتور')"));

        setUserOf(sql, QStringLiteral("sara"));
        clock.current = QDateTime(QDate(year == kYears.first() ? 2023 : 2024, 5, 20), QTime(11, 0));
        Transaction tx(sql);
        const QString firstJob = scalar(sql, QStringLiteral("select min(id) from TableTamirat")).toString();
        for (int i = 1; i <= 2; ++i) {
            runSql(sql,
                   QStringLiteral(
                       "insert into TablePrice(id_tamirat, tamirkar_id, typeprice, ddate, price, st_price)"
                       " values (:job, '1', :kind, :date, 25000, '25,000')"),
                   {{"job", firstJob}, {"kind", i}, {"date", year + QStringLiteral("/03/01")}});
            journal::Entry paid;
            paid.kind = journal::Kind::PaymentBooked;
            paid.paymentKind = i;
            paid.jobId = firstJob;
            paid.accountId = QStringLiteral("1");
            paid.amount = 25000;
            paid.paidChange = 25000;
            journal::append(sql, paid);
        }
        for (const QString& account : kAccounts) {
            const qint64 raise = 40000 * account.toLongLong() + year.toLongLong();
            if (wallet::adjust(sql, account, raise) != wallet::Outcome::Done)
                throw DbError(QStringLiteral("wallet %1 not raised").arg(account));
            journal::Entry raised;
            raised.kind = journal::Kind::WalletRaised;
            raised.accountId = account;
            raised.amount = raise;
            raised.walletChange = raise;
            journal::append(sql, raised);
        }
        tx.commit();
    }
}

// What the program's own reads give for one year of the shop.
struct ShopView
{
    QStringList jobs;
    QList<qint64> paid;
    qint64 nextCode = 0;
    QList<std::optional<qint64>> wallets;
    cashreport::Totals cash;
    QMap<QString, cashreport::Totals> cashByUser;
};

ShopView viewOf(const QSqlDatabase& db, const QString& year)
{
    ShopView view;
    const JobsRepository jobs(db);
    QSqlQuery ids = runSql(db, QStringLiteral("select id from TableTamirat order by id"));
    while (ids.next()) {
        const std::optional<Job> job = jobs.jobById(ids.value(0).toString());
        if (!job)
            throw DbError(QStringLiteral("job %1 not read").arg(ids.value(0).toString()));
        view.jobs << QStringList{job->id,     job->code, job->customer, job->accountName,
                                 job->status, job->cost, job->price,    job->dateReceived}
                         .join(QLatin1Char('|'));
        view.paid << jobs.paidSum(job->id);
    }
    view.nextCode = jobs.proposedCode();
    for (const QString& account : kAccounts)
        view.wallets << wallet::balance(db, account);
    const cashreport::CashUp cash =
        cashreport::read(db, year + QStringLiteral("/01/01"), year + QStringLiteral("/12/29"));
    view.cash = cash.totals;
    view.cashByUser = cash.byUser;
    return view;
}

bool serverHasSchema(const DatabaseServer& server, const QString& schemaName)
{
    Database probe(QStringLiteral("migration-probe"));
    probe.setServer(server);
    QString error;
    if (!probe.openServerSession(&error))
        throw DbError(error);
    return scalar(probe.handle(),
                  QStringLiteral("select count(*) from information_schema.schemata where schema_name = :s"),
                  {{QStringLiteral("s"), schemaName}})
               .toInt() > 0;
}

} // namespace

class TestMigration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void shopReadsTheSameOnTheServer();
    void refusedMoveLeavesServerAsItWas_data();
    void refusedMoveLeavesServerAsItWas();
    void folderWithoutShopIsRefused();
};

void TestMigration::init()
{
    if (!testengine::onServer())
        QSKIP("moving a shop needs the PostgreSQL test server");
}

void TestMigration::shopReadsTheSameOnTheServer()
{
    QTemporaryDir folder;
    fillShop(folder.path());
    ScratchServerDatabase target;
    ShopMigration migration(folder.path(), target.server());
    QMap<QString, qint64> told;
    migration.setProgress([&](const QString& table, qint64 rows) { told.insert(table, rows); });
    QVERIFY2(migration.run(), qPrintable(migration.errorText()));
    QCOMPARE(migration.years(), kYears);
    QCOMPARE(told.value("year_1402.TableTamirat"), 3);
    QCOMPARE(told.value("common.UsersAccount"), 2);
    QCOMPARE(told.size(), migration.reportLines().size());

    Database files(QStringLiteral("migration-files"));
    Database server(QStringLiteral("migration-server"));
    server.setServer(target.server());
    QString error, failed;
    for (const QString& year : kYears) {
        QVERIFY2(files.open(commonDbPath(folder.path()), yearDbPath(folder.path(), year), &error, &failed),
                 qPrintable(error));
        QVERIFY2(server.openYearOnServer(year, &error), qPrintable(error));
        const ShopView before = viewOf(files.handle(), year);
        const ShopView after = viewOf(server.handle(), year);
        QCOMPARE(after.jobs.size(), 3);
        QCOMPARE(after.jobs, before.jobs);
        QCOMPARE(after.paid, before.paid);
        QCOMPARE(after.nextCode, before.nextCode);
        QCOMPARE(after.wallets, before.wallets);
        QVERIFY(after.cash.received > 0);
        QVERIFY(after.cash == before.cash);
        QCOMPARE(after.cashByUser.keys(), before.cashByUser.keys());

        // The removed last job's id stays unused; new rows go on after it.
        const qint64 fileNext =
            scalar(files.handle(),
                   QStringLiteral("select seq + 1 from sqlite_sequence where name = 'TableTamirat'"))
                .toLongLong();
        QCOMPARE(
            scalar(server.handle(), QStringLiteral("insert into TableTamirat(code) values (1) returning id"))
                .toLongLong(),
            fileNext);
    }
    QCOMPARE(
        scalar(server.handle(), QStringLiteral("select count(*) from UsersAccount where Usern = 'Admin'"))
            .toInt(),
        1);
    QCOMPARE(scalar(server.handle(), QStringLiteral("select pair_id from year_owner")).toString(),
             scalar(files.handle(), QStringLiteral("select pair_id from common.shop_identity")).toString());
    // The cost never entered reads as not entered, not as a refused copy.
    QVERIFY(scalar(server.handle(), QStringLiteral("select hazineh from TableTamirat where code = 14033"))
                .isNull());
}

void TestMigration::refusedMoveLeavesServerAsItWas_data()
{
    QTest::addColumn<bool>("serverHoldsAShop");
    QTest::addColumn<QString>("yearOnServer");
    QTest::addColumn<QString>("changeOnServer");
    QTest::newRow("a payment lost on the way")
        << false << QString() << QStringLiteral("delete from year_1403.TablePrice where id = 1");
    QTest::newRow("a wallet changed on the way")
        << false << QString() << QStringLiteral("update common.TableTamirkar set amount = amount + 1 where id = 2");
    QTest::newRow("a journal row too many")
        << false << QString()
        << QStringLiteral("insert into common.TableRooznameh(kind, price, paid_change, wallet_change) values "
                          "(3, 1, 0, 1)");
    QTest::newRow("server already holds a shop") << true << QString() << QString();
    // An empty year of another shop is refused too: it would be offered at login beside this shop's years.
    QTest::newRow("server holds a year the folder has not") << false << QStringLiteral("1390") << QString();
}

void TestMigration::refusedMoveLeavesServerAsItWas()
{
    QFETCH(bool, serverHoldsAShop);
    QFETCH(QString, yearOnServer);
    QFETCH(QString, changeOnServer);
    QTemporaryDir folder;
    fillShop(folder.path());
    ScratchServerDatabase target;
    if (!yearOnServer.isEmpty()) {
        Database other(QStringLiteral("migration-other-year"));
        other.setServer(target.server());
        QString error;
        QVERIFY2(other.openYearOnServer(yearOnServer, &error), qPrintable(error));
    }
    if (serverHoldsAShop) {
        Database other(QStringLiteral("migration-other"));
        other.setServer(target.server());
        QString error;
        QVERIFY2(other.openCommonOnServer(&error), qPrintable(error));
        runSql(other.handle(), QStringLiteral("insert into TableTamirkar(name, amount) values ('دیگری', 5)"));
    }
    ShopMigration migration(folder.path(), target.server());
    if (!changeOnServer.isEmpty())
        migration.setBeforeCheck([&](const QSqlDatabase& db) { runSql(db, changeOnServer); });

    QVERIFY(!migration.run());
    QVERIFY(!migration.userMessage().isEmpty());
    QVERIFY(!migration.errorText().isEmpty());
    QVERIFY(migration.tallies().isEmpty());
    for (const QString& year : kYears)
        QVERIFY(!serverHasSchema(target.server(), yearSchemaName(year)));
    QCOMPARE(serverHasSchema(target.server(), QStringLiteral("common")),
             serverHoldsAShop || !yearOnServer.isEmpty());
    if (!yearOnServer.isEmpty())
        QVERIFY(migration.userMessage().contains(yearSchemaName(yearOnServer)));
    if (serverHoldsAShop) {
        Database other(QStringLiteral("migration-other"));
        other.setServer(target.server());
        QString error;
        QVERIFY2(other.openCommonOnServer(&error), qPrintable(error));
        QCOMPARE(scalar(other.handle(), QStringLiteral("select count(*) from TableTamirkar")).toInt(), 1);
    }
}

void TestMigration::folderWithoutShopIsRefused()
{
    QTemporaryDir folder;
    ScratchServerDatabase target;
    ShopMigration migration(folder.path(), target.server());
    QVERIFY(!migration.run());
    QVERIFY(migration.userMessage().contains(folder.path()));
    QVERIFY(!serverHasSchema(target.server(), QStringLiteral("common")));
}

QTEST_MAIN(TestMigration)
#include "tst_migration.moc"

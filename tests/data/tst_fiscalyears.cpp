/*
 * Checks how the program finds its fiscal years and looks into one that is not open. yearOfFile is
 * tested on names alone; the other tests open several years in a TestEnv and query them through
 * its connection. The same tests run on SQLite files and on a server, with branches where the two
 * differ: only files have a folder that can hold strays, and a failing query is reported
 * differently.
 */
#include "data/fiscalyears.h"
#include "data/sql.h"
#include "testenv.h"

#include <QFile>
#include <QtTest>

// The fiscal years the data holds, read the same on files and on a server.
class TestFiscalYears : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void yearOfFile_data();
    void yearOfFile();
    void otherYearsOldestFirstWithoutTheOpenOne();
    void findsInAnotherYear();
};

void TestFiscalYears::yearOfFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("year");
    // A round trip: fileName drops the spaces around the year, and yearOfFile must read the same
    // four digits back.
    QTest::newRow("a year's file") << fiscalyears::fileName(" 1403 ") << "1403";
    QTest::newRow("the common file") << "database.db"
                                     << "";
    QTest::newRow("five digits") << "14031.db"
                                 << "";
    QTest::newRow("a copy beside it") << "1403.db.bak"
                                      << "";
    QTest::newRow("another kind of file") << "1403.Zip"
                                          << "";
    QTest::newRow("a name before the year") << "old1403.db"
                                            << "";
}

void TestFiscalYears::yearOfFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, year);
    QCOMPARE(fiscalyears::yearOfFile(fileName), year);
}

void TestFiscalYears::otherYearsOldestFirstWithoutTheOpenOne()
{
    TestEnv env(QStringLiteral("1402"));
    QCOMPARE(fiscalyears::openYear(env.sql()), QStringLiteral("1402"));
    QCOMPARE(fiscalyears::otherYears(env.sql()), QStringList());
    // The years are opened out of order, so the sorted list below cannot come from the order of
    // creation.
    for (const char* year : {"1404", "1399", "1403"})
        env.openYear(QLatin1String(year));
    // Opens a year that exists already and is the open one; it must still count as the open year
    // and stay out of the list.
    env.openYear(QStringLiteral("1403"));
    if (!env.db.onServer()) {
        // A database file whose name is not a year must not be listed.
        QFile notes(env.dir.filePath(QStringLiteral("DataBase/notes.db")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
    }
    QCOMPARE(fiscalyears::openYear(env.sql()), QStringLiteral("1403"));
    QCOMPARE(fiscalyears::otherYears(env.sql()), (QStringList{"1399", "1402", "1404"}));
}

void TestFiscalYears::findsInAnotherYear()
{
    TestEnv env(QStringLiteral("1402"));
    env.exec("insert into TableTamirat(code, customer) values (7, 'علی')");
    env.openYear(QStringLiteral("1403"));
    env.exec("insert into TableTamirat(code, customer) values (8, 'رضا')");
    // The %1 in front of the table name is where findsInYear puts the year to search, so the query
    // must keep it.
    const QString select = QStringLiteral("select 1 from %1TableTamirat where customer = :name");
    using fiscalyears::Found;
    QCOMPARE(fiscalyears::findsInYear(env.sql(), "1402", select, {{"name", "علی"}}), Found::Yes);
    // This customer exists only in 1403, the open year. Found::No therefore proves that the search
    // went to 1402.
    QCOMPARE(fiscalyears::findsInYear(env.sql(), "1402", select, {{"name", "رضا"}}), Found::No);
    // On a server a query that fails throws DbError, while on files it is answered with
    // Found::Unreadable, so a caller has to be ready for both.
    if (env.db.onServer()) {
        QVERIFY_THROWS_EXCEPTION(
            DbError, fiscalyears::findsInYear(env.sql(), "1402", "select 1 from %1NoSuchTable", {}));
        return;
    }
    QCOMPARE(fiscalyears::findsInYear(env.sql(), "1402", "select 1 from %1NoSuchTable", {}),
             Found::Unreadable);
    // The name is that of a proper year but the content is not a database. The answer must be
    // Unreadable, not No, since nothing is known about what the year held.
    QFile broken(env.dir.filePath(QStringLiteral("DataBase/1401.db")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("no database at all");
    broken.close();
    QCOMPARE(fiscalyears::findsInYear(env.sql(), "1401", select, {{"name", "علی"}}), Found::Unreadable);
}

QTEST_GUILESS_MAIN(TestFiscalYears)
#include "tst_fiscalyears.moc"

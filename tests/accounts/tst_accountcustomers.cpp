/*
 * Checks how `AccountCustomers` adds, edits, removes, lists and searches accounts, each case on a
 * `TestEnv` of its own. The data methods give names, phones, filters or typed texts with the
 * expected refusal or list; an empty refusal means the step goes through. After a step that
 * writes, the tests read the tables directly, so they see that a refusal changed nothing. Two
 * further tests cover renaming: how far it reaches across years, and that a failed one leaves both
 * tables as they were.
 */
#include "accounts/accountcustomers.h"
#include "accountsfixture.h"
#include "core/sentences.h"

#include <QtTest>

using namespace fixture;

class TestAccountCustomers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_data();
    void add();
    void edit_data();
    void edit();
    void renameReachesOnlyTheOpenYear();
    void renameFailureLeavesNothing();
    void remove_data();
    void remove();
    void listAndSearch_data();
    void listAndSearch();
    void searchUnderTheSearchRule_data();
    void searchUnderTheSearchRule();
};

namespace {

// Keeps the query's order, so comparing the result checks the order of the rows as well.
QStringList names(QSqlQuery query)
{
    QStringList result;
    while (query.next())
        result << columnText(query, "name");
    return result;
}

} // namespace

void TestAccountCustomers::add_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone1");
    QTest::addColumn<QString>("phone2");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("mobile only") << " رضا "
                                 << "09121111111"
                                 << ""
                                 << "";
    QTest::newRow("telephone only") << "رضا"
                                    << ""
                                    << "02166666666"
                                    << "";
    QTest::newRow("no name") << "   "
                             << "09121111111"
                             << "" << sentences::kWrongInput;
    // One phone is enough, but blanks in both count as none.
    QTest::newRow("no phone") << "رضا"
                              << " "
                              << " " << sentences::kWrongInput;
    QTest::newRow("taken name") << " علی "
                                << "09121111111"
                                << "" << AccountCustomers::kDuplicate;
    // Ends in Arabic yeh (U+064A) where the stored name has Persian yeh (U+06CC); still the same
    // name.
    QTest::newRow("taken name spelled with Arabic yeh") << "علي"
                                                        << "09121111111"
                                                        << "" << AccountCustomers::kDuplicate;
    // The tatweel merely stretches a letter, so it does not make a new name.
    QTest::newRow("taken name with a tatweel") << "علـی"
                                               << "09121111111"
                                               << "" << AccountCustomers::kDuplicate;
    // A quote pasted into the SQL text would end the string early; the name has to be stored as
    // typed.
    QTest::newRow("apostrophe in the name") << "o'neil"
                                            << "1"
                                            << ""
                                            << "";
}

void TestAccountCustomers::add()
{
    QFETCH(QString, name);
    QFETCH(QString, phone1);
    QFETCH(QString, phone2);
    QFETCH(QString, refusal);
    TestEnv env;
    addAccount(env, AccountRow("علی").wallet(5000));

    QCOMPARE(AccountCustomers(env.sql()).add({name, phone1, phone2}), refusal);

    // The account made above is taken to hold id 1, so a row beyond it comes from `add`.
    QSqlQuery rows = env.exec("select * from TableTamirkar where id > 1");
    QCOMPARE(rows.next(), refusal.isEmpty());
    if (!refusal.isEmpty())
        return;
    QCOMPARE(columnText(rows, "name"), name.trimmed());
    QCOMPARE(rows.value("name").toString(), name.trimmed());
    QCOMPARE(columnText(rows, "phone1"), phone1.trimmed());
    QCOMPARE(columnText(rows, "phone2"), phone2.trimmed());
    QCOMPARE(columnInt(rows, "amount"), 0);
    QCOMPARE(columnText(rows, "str_amount"), QStringLiteral("0"));
}

void TestAccountCustomers::edit_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("name unchanged") << "علی"
                                    << "";
    QTest::newRow("unchanged but for blanks") << " علی "
                                              << "";
    QTest::newRow("another's name") << "حسن" << AccountCustomers::kDuplicate;
    QTest::newRow("a new name") << "علی رضایی"
                                << "";
    // Another spelling of the account's own name is no duplicate, and it is stored as typed: the
    // Arabic yeh stays.
    QTest::newRow("own name respelled") << "علي"
                                        << "";
    QTest::newRow("another's name in Arabic letters") << "كريم" << AccountCustomers::kDuplicate;
}

void TestAccountCustomers::edit()
{
    QFETCH(QString, newName);
    QFETCH(QString, refusal);
    TestEnv env;
    const QString ali = addAccount(env, AccountRow("علی").phone1("09120000000"));
    addAccount(env, AccountRow("حسن"));
    addAccount(env, AccountRow("کریم"));

    QCOMPARE(AccountCustomers(env.sql()).edit(ali, "علی", {newName, "09129999999", "021"}), refusal);

    // A refusal covers the whole edit: a taken name keeps the old phone as well as the old name.
    const QString expectedName = refusal.isEmpty() ? newName.trimmed() : QStringLiteral("علی");
    const QString expectedPhone =
        refusal.isEmpty() ? QStringLiteral("09129999999") : QStringLiteral("09120000000");
    QCOMPARE(scalar(env.sql(), "select name from TableTamirkar where id=:id", {{"id", ali}}).toString(),
             expectedName);
    QCOMPARE(scalar(env.sql(), "select phone1 from TableTamirkar where id=:id", {{"id", ali}}).toString(),
             expectedPhone);
    QCOMPARE(number(env, "select count(*) from TableTamirkar where name='حسن'"), 1);
}

// One job in 1402, then two of the same account and one of another in 1403: the rename changes the
// two and leaves the rest.
void TestAccountCustomers::renameReachesOnlyTheOpenYear()
{
    TestEnv env("1402");
    const QString ali = addAccount(env, AccountRow("علی"));
    const QString hasan = addAccount(env, AccountRow("حسن"));
    addJob(env, JobRow::priced(1000).account(ali, "علی"));
    env.openYear("1403");
    addJob(env, JobRow::priced(1000).account(ali, "علی"));
    addJob(env, JobRow::priced(1000).account(ali, "علی"));
    addJob(env, JobRow::priced(1000).account(hasan, "حسن"));

    QCOMPARE(AccountCustomers(env.sql()).edit(ali, "علی", {"علی رضایی", "0912", ""}), QString());

    QCOMPARE(number(env, "select count(*) from TableTamirat where tamirkar_name='علی رضایی'"), 2);
    QCOMPARE(number(env, "select count(*) from TableTamirat where tamirkar_name='حسن'"), 1);
    // Back to the earlier year, whose single job keeps the name it was written with.
    env.openYear("1402");
    QCOMPARE(scalar(env.sql(), "select tamirkar_name from TableTamirat").toString(), QStringLiteral("علی"));
}

void TestAccountCustomers::renameFailureLeavesNothing()
{
    TestEnv env;
    const QString ali = addAccount(env, AccountRow("علی"));
    addJob(env, JobRow::priced(1000).account(ali, "علی"));
    // Lets the rename break at the job rows, in the middle of the edit.
    failWrites(env, "TableTamirat", "UPDATE");

    QVERIFY_THROWS_EXCEPTION(DbError,
                             AccountCustomers(env.sql()).edit(ali, "علی", {"علی رضایی", "0912", ""}));

    // Neither table may keep the new name, which needs both writes to stand or fall together.
    QCOMPARE(scalar(env.sql(), "select name from TableTamirkar").toString(), QStringLiteral("علی"));
    QCOMPARE(scalar(env.sql(), "select tamirkar_name from TableTamirat").toString(), QStringLiteral("علی"));
}

void TestAccountCustomers::remove_data()
{
    QTest::addColumn<qint64>("wallet");
    QTest::addColumn<QString>("jobYear");
    QTest::addColumn<QString>("otherFile");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("job in the open year") << qint64(0) << "1403" << QString() << AccountCustomers::kHasJobs;
    // The refusal names the year holding the job, here 1402 while 1403 is open.
    QTest::newRow("jobs only in another year")
        << qint64(0) << "1402" << QString() << AccountCustomers::kHasJobsInYear.arg("1402");
    QTest::newRow("money in the wallet")
        << qint64(25000) << QString() << QString() << AccountCustomers::kHasMoney;
    QTest::newRow("wallet owing nothing, no jobs") << qint64(0) << QString() << QString() << "";
    // A year that cannot be checked blocks the removal, since its jobs are unknown.
    QTest::newRow("a year file that cannot be read")
        << qint64(0) << QString() << "1401.db" << AccountCustomers::kYearUnreadable.arg("1401");
    // The same garbage under a name that is not a year is passed over.
    QTest::newRow("a file that is no year's") << qint64(0) << QString() << "notes.db"
                                              << "";
}

void TestAccountCustomers::remove()
{
    QFETCH(qint64, wallet);
    QFETCH(QString, jobYear);
    QFETCH(QString, otherFile);
    QFETCH(QString, refusal);
    if (testengine::onServer() && !otherFile.isEmpty())
        QSKIP("about files beside the year's file; on a server the years are schemas");
    TestEnv env;
    const QString ali = addAccount(env, AccountRow("علی").wallet(wallet));
    // Begins with the removed account's name, so a match on part of a name would show up below.
    addAccount(env, AccountRow("علی اکبر"));
    if (!jobYear.isEmpty()) {
        env.openYear(jobYear);
        addJob(env, JobRow::priced(1000).account(ali, "علی"));
        env.openYear("1403");
    }
    if (!otherFile.isEmpty()) {
        // Put beside the open year's file; leaving the block closes it, so the text is written out
        // before `remove` runs.
        QFile garbage(QFileInfo(env.state.YearDbPath).dir().filePath(otherFile));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a database file, only some text long enough to be read as a header");
    }
    // A job without an account id and under the longer name; it must not count against the removed
    // account.
    addJob(env, JobRow::priced(1000).account(QString(), "علی اکبر"));

    QCOMPARE(AccountCustomers(env.sql()).remove(ali, "علی"), refusal);

    QCOMPARE(number(env, "select count(*) from TableTamirkar where name='علی'"), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(number(env, "select count(*) from TableTamirkar where name='علی اکبر'"), 1);
    // A removal adds one row of kind 8 for the account; a refusal adds none.
    QCOMPARE(
        number(env, "select count(*) from TableRooznameh where kind=8 and tamirkar_id=:id", {{"id", ali}}),
        refusal.isEmpty() ? 1 : 0);
}

void TestAccountCustomers::listAndSearch_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // In the order `listAndSearch` inserts them, which the list is expected to keep.
    const QStringList all = {"رضا احمدی", "احمد", "50% تخفیف", "مهدی", "x_y"};
    QTest::newRow("all") << 1 << QString() << all;
    QTest::newRow("with balance") << 2 << QString() << QStringList{"رضا احمدی", "50% تخفیف"};
    QTest::newRow("without balance") << 3 << QString() << QStringList{"احمد", "مهدی", "x_y"};
    // The blanks around the typed text are dropped; the rest is found inside both names.
    QTest::newRow("middle of a name") << 1 << " حمد " << QStringList{"رضا احمدی", "احمد"};
    QTest::newRow("search keeps filter 2") << 2 << "حمد" << QStringList{"رضا احمدی"};
    QTest::newRow("search keeps filter 3") << 3 << "حمد" << QStringList{"احمد"};
    // As a LIKE wildcard it would find all five accounts.
    QTest::newRow("percent as it stands") << 1 << "%" << QStringList{"50% تخفیف"};
    QTest::newRow("underscore as it stands") << 1 << "_" << QStringList{"x_y"};
    QTest::newRow("no match") << 1 << "'" << QStringList{};
}

void TestAccountCustomers::listAndSearch()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TestEnv env;
    addAccount(env, AccountRow("رضا احمدی").wallet(1000));
    addAccount(env, AccountRow("احمد"));
    addAccount(env, AccountRow("50% تخفیف").wallet(7));
    addAccount(env, AccountRow("مهدی"));
    addAccount(env, AccountRow("x_y"));
    AccountCustomers customers(env.sql());

    // A null text stands for no search and goes through `list`; the rest go through `search`.
    const QStringList found =
        typed.isNull() ? names(customers.list(filter)) : names(customers.search(typed, filter));

    QCOMPARE(found, expected);
}

void TestAccountCustomers::searchUnderTheSearchRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The first name is stored with Arabic yeh, the second with Persian; both spellings match.
    QTest::newRow("Persian letters find both spellings") << "علی" << QStringList{"علي رضايي", "علی کاظمی"};
    QTest::newRow("Arabic letters find both spellings") << "كاظ" << QStringList{"علی کاظمی", "كاظم"};
    // Seven bytes: three letters of two and the NUL of one; without the length the text would end
    // at the NUL.
    QTest::newRow("a NUL inside is dropped")
        << QString::fromUtf8("عل\0ی", 7) << QStringList{"علي رضايي", "علی کاظمی"};
    // The letter ain 30,000 times: no name holds such a run, so the search ends empty and without
    // an error.
    QTest::newRow("a 30,000-character paste") << QString(30000, QChar(0x0639)) << QStringList{};
}

void TestAccountCustomers::searchUnderTheSearchRule()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TestEnv env;
    addAccount(env, AccountRow("علي رضايي"));
    addAccount(env, AccountRow("علی کاظمی"));
    addAccount(env, AccountRow("كاظم"));
    AccountCustomers customers(env.sql());
    QCOMPARE(names(customers.search(typed, 1)), expected);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAccountCustomers)
#include "tst_accountcustomers.moc"

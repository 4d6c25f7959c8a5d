/*
 * Drives the login service against a temporary shop database and checks what one login attempt
 * leaves behind: its result, the field to focus, the messages, the session state and the stored
 * password. Typical tests insert users through the environment, build a service on the same
 * context and folder, call logIn and then read state and database back. The environment also
 * stands in for the person at the screen, recording messages and giving prepared answers to
 * questions. Throttling tests hand the service a clock of their own, so waits pass without
 * sleeping. Key derivations are counted to show how much password work an attempt caused.
 */
#include "accounts/journal.h"
#include "accounts/wallet.h"
#include "app/login/loginmessages.h"
#include "app/login/loginservice.h"
#include "data/passwordverifier.h"
#include "data/sql.h"
#include "enginedetails.h"
#include "shoprows.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A user row with the given rights (1-based numbers) switched on.
void addUser(TestEnv& env, const QString& name, const QString& passwd, const QString& type = "admin",
             const QList<int>& rights = {})
{
    // Column names cannot be bound as parameters, so rights are written into the SQL text while
    // name, password and type are bound. Each piece starts with its own comma, which keeps the
    // statement valid for an empty list. Rights {1, 18} give ", chk1, chk18" and ", 1, 1".
    QString columns, values;
    for (int right : rights) {
        columns += QStringLiteral(", chk%1").arg(right);
        values += QStringLiteral(", 1");
    }
    env.exec(QStringLiteral("insert into UsersAccount(Usern, Passwd, UserType%1) values (:n, :p, :t%2)")
                 .arg(columns, values),
             {{"n", name}, {"p", passwd}, {"t", type}});
}

// Reads the column as it stands in the database, so tests can tell a password kept as typed from a
// verifier that replaced it.
QString storedPasswd(TestEnv& env, const QString& name)
{
    return scalar(env.sql(), "select Passwd from UsersAccount where Usern = :n", {{"n", name}}).toString();
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each test from the slot of the
// same name ending in _data. A new test must be declared here to run at all. Tests build their own
// environment, so they do not depend on each other; only the iteration count set at the start is
// shared.
class TestLoginService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void refusalsComeInOrder_data();
    void refusalsComeInOrder();
    void userNameMatchesInAnyLetterCase_data();
    void userNameMatchesInAnyLetterCase();
    void sameNameTwiceIsRefused();
    void legacyPasswordIsReplacedAtFirstLogin();
    void wrongLegacyPasswordKeepsStoredValue();
    void weakerVerifierIsReplacedAtLogin();
    void settingsRowIsCopied();
    void missingSettingsRowGivesEmptyTexts();
    void earlierYearOpensItsOwnFile();
    void yearWithoutFileIsMadeOnlyAfterYes_data();
    void yearWithoutFileIsMadeOnlyAfterYes();
    void yearInPersianDigitsOpensThatYear_data();
    void yearInPersianDigitsOpensThatYear();
    void unopenableFileEndsTheLogin();
    void unreachableServerIsNamed();
    void loginStartsTheMoneyJournal();
    void readOnlyFileIsNamedBeforeTheFirstSave();
    void everyRefusalCostsAKeyDerivation_data();
    void everyRefusalCostsAKeyDerivation();
    void wrongPasswordsMakeTheNameWait_data();
    void wrongPasswordsMakeTheNameWait();
    void waitsGrowToAtMostThirtySeconds();
    void rightPasswordForgetsTheWrongOnes();
    void waitingIsPerName_data();
    void waitingIsPerName();
};

// Every test saves and checks verifiers; the real count would make each one take a second.
void TestLoginService::initTestCase()
{
    // Runs before the data slots too, so verifiers made in the tables already carry this count.
    // The test of weaker verifiers expects exactly 1000 in the replaced value and must change
    // along with it.
    password::setIterations(1000);
}

void TestLoginService::refusalsComeInOrder_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString wrong = login::kWrongUserOrPassword;
    QTest::newRow("no user name") << "1403"
                                  << ""
                                  << "secret" << login::kEnterUserName << "Edit1";
    QTest::newRow("blank user name") << "1403"
                                     << "   "
                                     << "secret" << login::kEnterUserName << "Edit1";
    // With several fields wrong, only one message may appear; this row fixes that the name is
    // complained about before the password.
    QTest::newRow("both empty: name first") << "1403"
                                            << ""
                                            << "" << login::kEnterUserName << "Edit1";
    QTest::newRow("no password") << "1403"
                                 << "ali"
                                 << "" << login::kEnterPassword << "Edit2";
    QTest::newRow("blank password") << "1403"
                                    << "ali"
                                    << "    " << login::kEnterPassword << "Edit2";
    QTest::newRow("short year") << "140"
                                << "ali"
                                << "secret" << login::kYearNotValid << "SpinEdit1";
    // The year decides which file or schema is opened, so text that could lead out of the data
    // folder has to be refused as a year, not merely fail to open.
    QTest::newRow("year with a path") << "../14"
                                      << "ali"
                                      << "secret" << login::kYearNotValid << "SpinEdit1";
    // Differs from the stored password only in the case of its last letter: names ignore letter
    // case, passwords do not.
    QTest::newRow("wrong password") << "1403"
                                    << "ali"
                                    << "secreT" << wrong << "Edit1";
    // Message and focus are the same as for a wrong password, so the answer does not tell whether
    // the name exists.
    QTest::newRow("unknown user") << "1403"
                                  << "reza"
                                  << "secret" << wrong << "Edit1";
}

void TestLoginService::refusalsComeInOrder()
{
    QFETCH(QString, year);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestEnv env;
    // The user really has rights, so the checks below would notice if a refused attempt had
    // already loaded them into the state.
    addUser(env, "ali", password::makeVerifier("secret"), "admin", {1, 18});
    LoginService service(env.ctx, env.dir.path());

    const LoginService::Outcome outcome = service.logIn(year, user, password);
    QCOMPARE(outcome.result, LoginService::Result::Refused);
    QCOMPARE(outcome.focus, focus);
    // Comparing the whole list proves that exactly one message was shown, not just that the
    // expected one was among them.
    QCOMPARE(env.messages.shown, QStringList{message});
    QVERIFY(!env.state.hasRight(1));
    QVERIFY(!env.state.CanBackup);
    // Matters for the "140" row: a year that fails the check must not leave an empty year behind.
    QVERIFY(!enginedetails::hasYear(env, "140"));
}

void TestLoginService::userNameMatchesInAnyLetterCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("as stored") << "Ali";
    QTest::newRow("lower case") << "ali";
    QTest::newRow("upper case with blanks") << "  ALI ";
}

void TestLoginService::userNameMatchesInAnyLetterCase()
{
    QFETCH(QString, typed);
    TestEnv env;
    addUser(env, "Ali", password::makeVerifier("secret"), "user", {2, 18});
    LoginService service(env.ctx, env.dir.path());

    // The blanks around the typed password are ignored, just like those around the name.
    QCOMPARE(service.logIn("1403", typed, " secret ").result, LoginService::Result::LoggedIn);
    QVERIFY(env.messages.shown.isEmpty());
    // The session keeps the name as typed, without its blanks, and not as stored: "  ALI " becomes
    // "ALI" although the row says "Ali".
    QCOMPARE(env.state.CurrentUserName, typed.trimmed());
    QCOMPARE(env.state.CurrentUserType, QStringLiteral("user"));
    QCOMPARE(env.state.FiscalYear, QStringLiteral("1403"));
    QCOMPARE(env.state.TodaySolarDate, QStringLiteral("1403/08/18"));
    // Only rights 2 and 18 were switched on, so right 1 and restoring must stay off while backup
    // is allowed.
    QVERIFY(env.state.hasRight(2));
    QVERIFY(!env.state.hasRight(1));
    QVERIFY(env.state.CanBackup);
    QVERIFY(!env.state.CanRestore);
}

// Since letter case is ignored, "ali" fits both rows. The service must not pick one of them, so
// the login is refused even though the password is right for both.
void TestLoginService::sameNameTwiceIsRefused()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    addUser(env, "ALI", password::makeVerifier("secret"));
    LoginService service(env.ctx, env.dir.path());
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::Refused);
    QCOMPARE(env.messages.shown, QStringList{login::kWrongUserOrPassword});
}

void TestLoginService::legacyPasswordIsReplacedAtFirstLogin()
{
    TestEnv env;
    // A password kept as typed, with stray blanks around it; it has to match "1234" all the same,
    // and the verifier that replaces it is made from the trimmed text.
    addUser(env, "ali", " 1234 ");
    LoginService service(env.ctx, env.dir.path());

    QCOMPARE(service.logIn("1403", "ali", "1234").result, LoginService::Result::LoggedIn);
    const QString stored = storedPasswd(env, "ali");
    QVERIFY2(password::isVerifier(stored), qPrintable(stored));
    QVERIFY(!stored.contains("1234"));
    QVERIFY(password::matches("1234", stored));
    // The replacement still lets the user in, and only with the same password.
    QCOMPARE(service.logIn("1403", "ali", "1234").result, LoginService::Result::LoggedIn);
    QCOMPARE(service.logIn("1403", "ali", "12345").result, LoginService::Result::Refused);
}

void TestLoginService::wrongLegacyPasswordKeepsStoredValue()
{
    TestEnv env;
    addUser(env, "ali", "1234");
    LoginService service(env.ctx, env.dir.path());
    // Only a successful login may rewrite the column. Replacing it after a wrong try would store a
    // verifier for the wrong password and lock the user out.
    QCOMPARE(service.logIn("1403", "ali", "4321").result, LoginService::Result::Refused);
    QCOMPARE(storedPasswd(env, "ali"), QStringLiteral("1234"));
    // The attempt keeps the type of the name it found, as the login context says.
    QCOMPARE(env.state.CurrentUserType, QStringLiteral("admin"));
}

void TestLoginService::weakerVerifierIsReplacedAtLogin()
{
    TestEnv env;
    // Made with 10 iterations against the 1000 now in force, so it is valid but below today's
    // count.
    const QString weak = password::makeVerifier("secret", 10);
    addUser(env, "ali", weak);
    LoginService service(env.ctx, env.dir.path());

    // A wrong password must leave even a weak verifier alone, because the stronger one can only be
    // derived from the right password.
    QCOMPARE(service.logIn("1403", "ali", "wrong").result, LoginService::Result::Refused);
    QCOMPARE(storedPasswd(env, "ali"), weak);
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    const QString stored = storedPasswd(env, "ali");
    // Fields are separated by '$' and counted from 0, so section 1 is the iteration count: 10
    // before the login, 1000 after it.
    QCOMPARE(stored.section('$', 1, 1), QStringLiteral("1000"));
    QVERIFY(password::matches("secret", stored));
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    // A verifier already at the current count is left as it is; the upgrade happens once and not
    // at every login.
    QCOMPARE(storedPasswd(env, "ali"), stored);
}

void TestLoginService::settingsRowIsCopied()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    // Blanks around several of the texts show that they are trimmed on copying, while the blank
    // inside the card number has to survive.
    env.exec("insert into TableSettings(company, card, cardname, msg, address, persian_digits) values "
             "(' تعمیرگاه نور ', '6037 9911', ' رضا ', 'سپاس', ' تهران ', 1)");
    LoginService service(env.ctx, env.dir.path());
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    QCOMPARE(env.state.ShopName, QStringLiteral("تعمیرگاه نور"));
    QCOMPARE(env.state.CardNumber, QStringLiteral("6037 9911"));
    QCOMPARE(env.state.CardHolder, QStringLiteral("رضا"));
    QCOMPARE(env.state.ShopMessage, QStringLiteral("سپاس"));
    QCOMPARE(env.state.ShopAddress, QStringLiteral("تهران"));
    QCOMPARE(env.state.Digits, DigitSystem::Persian);
}

void TestLoginService::missingSettingsRowGivesEmptyTexts()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    // Leftovers of an earlier session: without a settings row the login must overwrite them with
    // empty texts and Latin digits, or one shop's details would show up in the next session.
    env.state.ShopName = "old";
    env.state.CardNumber = "old";
    env.state.ShopAddress = "old";
    env.state.Digits = DigitSystem::Persian;
    LoginService service(env.ctx, env.dir.path());
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    QVERIFY(env.state.ShopName.isEmpty());
    QVERIFY(env.state.CardNumber.isEmpty());
    QVERIFY(env.state.ShopAddress.isEmpty());
    QCOMPARE(env.state.Digits, DigitSystem::Latin);
}

void TestLoginService::earlierYearOpensItsOwnFile()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    addAccount(env, AccountRow("حسن").wallet(5));
    // Goes into the year the environment has open, 1403. The new year must not contain this
    // repair, and it must be found again on returning.
    env.exec("insert into TableTamirat(code, devicename) values (12, 'tv')");
    QVERIFY(!enginedetails::hasYear(env, "1402"));
    LoginService service(env.ctx, env.dir.path());

    // Queues one answer for the one question expected. The later login to 1403 finds its file and
    // must not ask for another.
    env.messages.answers = {true};
    QCOMPARE(service.logIn(" 1402 ", "ali", "secret").result, LoginService::Result::LoggedIn);
    QCOMPARE(env.messages.asked, QStringList{login::kCreateYear.arg("1402")});
    // Enter must not start an empty year.
    QVERIFY(env.messages.askedDefaults == QList<Messages::Answer>{Messages::Answer::No});
    QCOMPARE(env.state.FiscalYear, QStringLiteral("1402"));
    QCOMPARE(env.state.YearDbPath, enginedetails::yearPlace(env, "1402"));
    QVERIFY(enginedetails::hasYear(env, "1402"));
    // A new year starts without repairs, but the account holder's name is still found there.
    QCOMPARE(scalar(env.sql(), "select count(*) from TableTamirat").toInt(), 0);
    QCOMPARE(scalar(env.sql(), "select name from TableTamirkar").toString(), QStringLiteral("حسن"));

    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    QCOMPARE(env.state.FiscalYear, QStringLiteral("1403"));
    // Going back reopens the earlier data instead of keeping the connection to 1402: the repair
    // with code 12 is there again.
    QCOMPARE(scalar(env.sql(), "select code from TableTamirat").toInt(), 12);
    QCOMPARE(env.messages.asked.size(), 1); // a year with a file is opened without a question
}

void TestLoginService::yearWithoutFileIsMadeOnlyAfterYes_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("focus");
    // No answer is queued because the password is checked before the question is asked; a question
    // here would be counted and fail the test.
    QTest::newRow("wrong password: no question") << "wrong" << QList<bool>{} << false << "Edit1";
    // 1430 is 1403 with two digits swapped. Saying no sends the user back to the year field, not
    // to the name or password.
    QTest::newRow("mistyped year refused") << "secret" << QList<bool>{false} << true << "SpinEdit1";
}

void TestLoginService::yearWithoutFileIsMadeOnlyAfterYes()
{
    QFETCH(QString, password);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(QString, focus);
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    LoginService service(env.ctx, env.dir.path());
    env.messages.answers = answers;

    const LoginService::Outcome outcome = service.logIn("1430", "ali", password);
    QCOMPARE(outcome.result, LoginService::Result::Refused);
    QCOMPARE(outcome.focus, focus);
    QCOMPARE(env.messages.asked.size(), asked ? 1 : 0);
    QVERIFY(env.messages.unexpected.isEmpty());
    // Holds for both rows: neither a failed password nor a "no" may leave a year behind, so
    // creation has to come after both checks.
    QVERIFY(!enginedetails::hasYear(env, "1430"));
}

void TestLoginService::yearInPersianDigitsOpensThatYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Persian") << "۱۴۰۳";
    QTest::newRow("Arabic-Indic") << "١٤٠٣";
    // Persian, Latin and Arabic-Indic digits in one entry, with blanks around it. Each digit has
    // to be converted by itself, not the text as a whole by its first character.
    QTest::newRow("mixed, padded") << " ۱4٠۳ ";
}

void TestLoginService::yearInPersianDigitsOpensThatYear()
{
    QFETCH(QString, typed);
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    // Marks the 1403 data: finding code 7 after the login proves that the existing year was opened
    // and not an empty one named in other digits.
    env.exec("insert into TableTamirat(code, devicename) values (7, 'tv')");
    LoginService service(env.ctx, env.dir.path());

    QCOMPARE(service.logIn(typed, "ali", "secret").result, LoginService::Result::LoggedIn);
    QCOMPARE(env.state.FiscalYear, QStringLiteral("1403"));
    QCOMPARE(env.state.YearDbPath, enginedetails::yearPlace(env, "1403"));
    QCOMPARE(scalar(env.sql(), "select code from TableTamirat").toInt(), 7);
    // A question would mean the typed digits had been taken for a year that has no file yet.
    QVERIFY(env.messages.asked.isEmpty());
}

// The year's paid sums are carried in when it is opened, and each movement names the user.
void TestLoginService::loginStartsTheMoneyJournal()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    addAccount(env, AccountRow("حسن"));
    env.exec("insert into TableTamirat(code, price) values (12, 9000)");
    // The payment has to be in place before the login, since opening the year is what brings its
    // sum into the journal.
    env.exec("insert into TablePrice(id_tamirat, price) values (1, 7000)");
    journal::carryYearsOf(env.db);
    LoginService service(env.ctx, env.dir.path());

    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    // The call is given no user and no year, so the "ali/1403" read back below can only come from
    // what the login set up beforehand.
    QCOMPARE(wallet::raiseOrLower(env.sql(), "1", "5", +1), wallet::Outcome::Done);

    QCOMPARE(scalar(env.sql(), "select paid_change from TableRooznameh where id_tamirat=1").toInt(), 7000);
    QCOMPARE(scalar(env.sql(), "select username || '/' || fiscal_year from TableRooznameh where kind=3")
                 .toString(),
             QStringLiteral("ali/1403"));
}

void TestLoginService::unopenableFileEndsTheLogin()
{
    TestEnv env;
    if (env.db.onServer())
        QSKIP("a server keeps no file in the data folder; its unreachable form is tested beside");
    QTemporaryDir root;
    // A plain file where the database folder should be: no database can be created.
    QFile blocker(root.filePath("DataBase"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoginService service(env.ctx, root.path());

    // Users are kept in the database, so a failure to open it comes before any password check and
    // gives FilesFailed, not Refused.
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::FilesFailed);
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY2(env.messages.shown.first().contains(QStringLiteral("database.db")),
             qPrintable(env.messages.shown.first()));
    // After a failed opening the connection must be closed; otherwise later code could go on
    // working with the database that was open before.
    QVERIFY(!env.db.isOpen());
}

// A counter whose server is down or misnamed: the user learns which server,
// the login ends, and no file is made in the data folder instead.
void TestLoginService::unreachableServerIsNamed()
{
    TestEnv env;
    env.db.close();
    QTemporaryDir socketFolder;
    DatabaseServer server;
    server.engine = DatabaseServer::Engine::Postgresql;
    // PostgreSQL's client takes a host that is an absolute path as the folder of a Unix socket.
    // This one is empty, so connecting fails at once and needs no network.
    server.host = socketFolder.path();
    server.port = 5999;
    server.name = QStringLiteral("shop");
    env.db.setServer(server);
    QTemporaryDir root;
    LoginService service(env.ctx, root.path());

    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::FilesFailed);
    QCOMPARE(env.messages.shown.size(), 1);
    // The message has to carry host, port and database name together, in the form host:5999/shop,
    // so that a wrong setting can be spotted from it.
    QVERIFY2(env.messages.shown.first().contains(socketFolder.path() + QStringLiteral(":5999/shop")),
             qPrintable(env.messages.shown.first()));
    QVERIFY(!env.db.isOpen());
    // Falling back to a local file would quietly split the shop's data between two places, so the
    // data folder must still be completely empty.
    QCOMPARE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestLoginService::readOnlyFileIsNamedBeforeTheFirstSave()
{
    TestEnv env;
    if (env.db.onServer())
        QSKIP("a server's year is a schema, no file that can be made read-only");
    addUser(env, "ali", password::makeVerifier("secret"));
    // Order matters: the user is inserted while the file can still be written, and the connection
    // is closed before the permissions change so that the login has to open the file anew.
    env.db.close();
    QVERIFY(QFile::setPermissions(env.state.YearDbPath, QFile::ReadOwner | QFile::ReadUser));
    LoginService service(env.ctx, env.dir.path());

    // User and password are right, yet the login ends here. Reading would still work, so without
    // this check the trouble would only show at the first save.
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::FilesFailed);
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY2(env.messages.shown.first().startsWith(QStringLiteral("فایل اطلاعات فقط خواندنی است")),
             qPrintable(env.messages.shown.first()));
    QVERIFY(env.messages.shown.first().contains(env.state.YearDbPath));
    QVERIFY(!env.db.isOpen());
}

void TestLoginService::everyRefusalCostsAKeyDerivation_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("stored"); // empty: no user of that name
    QTest::addColumn<int>("derivations");
    // Made at the full count of 1000, so checking a password against it is itself the one expected
    // derivation.
    const QString verifier = password::makeVerifier("secret");
    // No row is inserted for this case, yet one derivation is expected: the service has to do the
    // work without a stored verifier to compare with.
    QTest::newRow("unknown name") << "reza" << QString() << 1;
    QTest::newRow("wrong password") << "ali" << verifier << 1;
    QTest::newRow("password kept as typed") << "ali"
                                            << "1234" << 1;
    // The weaker verifier's own derivation is cheap beside today's.
    QTest::newRow("weaker verifier") << "ali" << password::makeVerifier("secret", 10) << 2;
    // Has the shape of a verifier, but its iteration field is not a number. It can match nothing
    // and must still cost one derivation, like any other wrong password.
    QTest::newRow("broken verifier") << "ali"
                                     << "pbkdf2-sha256$x$y$z" << 1;
}

// Whether the name exists, the answer takes one full key derivation and says the same.
void TestLoginService::everyRefusalCostsAKeyDerivation()
{
    QFETCH(QString, typedName);
    QFETCH(QString, stored);
    QFETCH(int, derivations);
    TestEnv env;
    if (!stored.isEmpty())
        addUser(env, "ali", stored);
    LoginService service(env.ctx, env.dir.path());

    // Read only after the user has been stored, so that derivations spent on making verifiers are
    // not counted.
    const int before = password::derivations();
    const LoginService::Outcome outcome = service.logIn("1403", typedName, "wrong");
    QCOMPARE(password::derivations() - before, derivations);
    QCOMPARE(outcome.result, LoginService::Result::Refused);
    QCOMPARE(outcome.focus, QStringLiteral("Edit1"));
    QCOMPARE(env.messages.shown, QStringList{login::kWrongUserOrPassword});
}

void TestLoginService::wrongPasswordsMakeTheNameWait_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("known name") << "ali";
    QTest::newRow("unknown name") << "reza";
}

// The sixth try waits, the right password too, and a try within the wait
// neither checks the password nor freezes: it is refused at once with the seconds left.
void TestLoginService::wrongPasswordsMakeTheNameWait()
{
    QFETCH(QString, name);
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    qint64 now = 1000;
    // The service asks this clock for the time in milliseconds. The lambda holds a reference, so
    // changing now moves time for the service, and now must outlive it.
    LoginService service(env.ctx, env.dir.path(), [&now] { return now; });
    for (int i = 0; i < LoginThrottle::kFreeTries; ++i)
        QCOMPARE(service.logIn("1403", name, "wrong").result, LoginService::Result::Refused);
    // Every free try gets the ordinary refusal; the last one starts the wait but does not announce
    // it.
    QCOMPARE(env.messages.shown, QStringList(LoginThrottle::kFreeTries, login::kWrongUserOrPassword));
    env.messages.shown.clear();

    now += 1400;
    const int before = password::derivations();
    // The right password is used on purpose: during a wait it must not help, and the focus goes to
    // the password field since the name is not in question.
    const LoginService::Outcome early = service.logIn("1403", name, "secret");
    QCOMPARE(early.result, LoginService::Result::Refused);
    QCOMPARE(early.focus, QStringLiteral("Edit2"));
    // The wait began at 1000 and ends at 6000. At 2400 there are 3600 ms left, shown rounded up as
    // 4 seconds.
    QCOMPARE(env.messages.shown, QStringList{login::kWaitAfterWrongPasswords.arg(4)});
    QCOMPARE(password::derivations(), before);

    now += 3600; // the five seconds have passed
    env.messages.shown.clear();
    // The clock now stands at exactly 6000, so the end of the wait already counts as free. The
    // known name gets in; the unknown one is checked again and gets the ordinary refusal.
    QCOMPARE(service.logIn("1403", name, "secret").result,
             name == "ali" ? LoginService::Result::LoggedIn : LoginService::Result::Refused);
    QCOMPARE(env.messages.shown, name == "ali" ? QStringList() : QStringList{login::kWrongUserOrPassword});
}

void TestLoginService::waitsGrowToAtMostThirtySeconds()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    qint64 now = 0;
    LoginService service(env.ctx, env.dir.path(), [&now] { return now; });
    for (int i = 0; i < LoginThrottle::kFreeTries; ++i)
        service.logIn("1403", "ali", "wrong");
    QList<int> waits;
    for (int i = 0; i < 6; ++i) {
        env.messages.shown.clear();
        QCOMPARE(service.logIn("1403", "ali", "wrong").result, LoginService::Result::Refused);
        QCOMPARE(env.messages.shown.size(), 1);
        const QString shown = env.messages.shown.first();
        // Takes the seconds from the text itself. Building the whole message again from that
        // number proves it is the wait message; one without digits would give 0 and fail.
        const int seconds = QRegularExpression("\\d+").match(shown).captured().toInt();
        QCOMPARE(shown, login::kWaitAfterWrongPasswords.arg(seconds));
        waits << seconds;
        // Steps exactly to the end of the wait, so the next wrong password is really checked and
        // lengthens the following wait. The refused try above must not count, or the series would
        // grow faster.
        now += seconds * 1000;
        QCOMPARE(service.logIn("1403", "ali", "wrong").result, LoginService::Result::Refused);
    }
    // The wait doubles from 5 to 10 and 20; the next step would be 40 but is held at 30 from then
    // on.
    QCOMPARE(waits, (QList<int>{5, 10, 20, 30, 30, 30}));
}

void TestLoginService::rightPasswordForgetsTheWrongOnes()
{
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    qint64 now = 0;
    LoginService service(env.ctx, env.dir.path(), [&now] { return now; });
    for (int i = 0; i < LoginThrottle::kFreeTries - 1; ++i)
        service.logIn("1403", "ali", "wrong");
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    env.messages.shown.clear();
    // Together with the first round this makes more wrong tries than are free. Had the login not
    // reset the count, a wait message would appear in this round and the right password would be
    // refused.
    for (int i = 0; i < LoginThrottle::kFreeTries - 1; ++i)
        service.logIn("1403", "ali", "wrong");
    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);
    QCOMPARE(env.messages.shown, QStringList(LoginThrottle::kFreeTries - 1, login::kWrongUserOrPassword));
}

void TestLoginService::waitingIsPerName_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("waits");
    QTest::newRow("another user") << "sara" << false;
    // Counted as the same name, so changing letter case or adding blanks does not give new free
    // tries.
    QTest::newRow("the same name in capitals, padded") << " ALI " << true;
}

void TestLoginService::waitingIsPerName()
{
    QFETCH(QString, other);
    QFETCH(bool, waits);
    TestEnv env;
    addUser(env, "ali", password::makeVerifier("secret"));
    addUser(env, "sara", password::makeVerifier("pass"));
    // The clock stands still, so a wait can never run out during the test and the full 5 seconds
    // are still left in the message.
    LoginService service(env.ctx, env.dir.path(), [] { return qint64(0); });
    for (int i = 0; i < LoginThrottle::kFreeTries; ++i)
        service.logIn("1403", "ali", "wrong");
    env.messages.shown.clear();

    // Each name is given its own right password, so a refusal here can only come from the wait.
    const LoginService::Result result =
        service.logIn("1403", other, other == "sara" ? "pass" : "secret").result;
    QCOMPARE(result, waits ? LoginService::Result::Refused : LoginService::Result::LoggedIn);
    QCOMPARE(env.messages.shown, waits ? QStringList{login::kWaitAfterWrongPasswords.arg(5)} : QStringList());
}

// Provides main() with a core application and no GUI. The .moc file has to be included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLoginService)
#include "tst_loginservice.moc"

/*
 * Checks who may list, search, add, edit and delete user accounts, and what a save writes to
 * UsersAccount. Each test starts from a new TestEnv holding the users admin, ali and Sara, with
 * admin logged in; a test about another role logs in again before it builds its service. Reads go
 * through UsersService, while changes go through saveUser() and removeUser(), which take the
 * shared context. Results are then read back from three places: the stored row, the messages
 * recorded by the environment, and the session state.
 */
#include "app/users/userssteps.h"
#include "data/sql.h"
#include "usersfixture.h"

#include "data/passwordverifier.h"

#include <QtTest>

class TestUsersService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each test function and
    // each of its data rows. A _data() slot fills the table for the slot whose name it carries, so
    // the two must be renamed together.
    void initTestCase();
    void init();
    void cleanup();
    void userTypeSeesOnlyOwnRow();
    void adminSeesAllAndSearchesBySubstring_data();
    void adminSeesAllAndSearchesBySubstring();
    void searchFollowsTheMatchingRule_data();
    void searchFollowsTheMatchingRule();
    void addButtonFollowsTheType_data();
    void addButtonFollowsTheType();
    void nobodyDeletesTheirOwnRow_data();
    void nobodyDeletesTheirOwnRow();
    void deleteAsksFirst();
    void saveRefusesInvalidInput_data();
    void saveRefusesInvalidInput();
    void newUserIsStoredWithVerifier();
    void editWithoutPasswordKeepsIt();
    void editWithPasswordReplacesIt();
    void ownRightsTakeEffectOnSave();
    void userTypeChangesOnlyOwnPassword();

private:
    // Keeps the order of the rows, so a comparison with its result checks the sorting as well as
    // which users are present.
    QStringList names(const QVector<UserListRow>& rows) const;

    std::unique_ptr<TestEnv> m_env;
};

// Every test saves or checks verifiers; the real count would make each take a second or more.
void TestUsersService::initTestCase()
{
    password::setIterations(1000);
}

// The order matters: the users are added to the environment just built, and the login comes last.
// The second name given to logInAs() is the user type, which the tests vary separately from the
// user name.
void TestUsersService::init()
{
    m_env = std::make_unique<TestEnv>();
    addShopUsers(*m_env);
    logInAs(*m_env, "admin", "admin");
}

void TestUsersService::cleanup()
{
    // Without this, the assignment in init() would construct the next environment while the old
    // one still exists, because make_unique runs before the old object is released.
    m_env.reset();
}

QStringList TestUsersService::names(const QVector<UserListRow>& rows) const
{
    QStringList found;
    for (const UserListRow& row : rows)
        found.append(row.usern);
    return found;
}

void TestUsersService::userTypeSeesOnlyOwnRow()
{
    // The login keeps the name as typed; the list still finds the row.
    logInAs(*m_env, "ALI", "user");
    const UsersService users = usersService(m_env->ctx);
    QCOMPARE(names(users.list()), QStringList{"ali"});
    // "a" would match "ali", so the absent value means the search was refused, not that nothing
    // was found.
    QVERIFY(!users.search("a").has_value());
    QVERIFY(users.isRestricted());
}

void TestUsersService::adminSeesAllAndSearchesBySubstring_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The order ignores case: by character code the capital S would put "Sara" ahead of "admin".
    QTest::newRow("substring, ordered by name") << "a" << QStringList{"admin", "ali", "Sara"};
    QTest::newRow("middle of a name") << "ar" << QStringList{"Sara"};
    QTest::newRow("blanks around are trimmed") << "  li " << QStringList{"ali"};
    // Read as a LIKE wildcard, "%" would return all three users, and "a_i" in the next row would
    // return "ali". Empty results show that both are matched literally.
    QTest::newRow("percent is a character") << "%" << QStringList();
    QTest::newRow("underscore is a character") << "a_i" << QStringList();
    QTest::newRow("no match") << "zz" << QStringList();
}

void TestUsersService::adminSeesAllAndSearchesBySubstring()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    const UsersService users = usersService(m_env->ctx);
    // The full list is checked first, so an empty search result below can't come from an empty
    // table.
    QCOMPARE(names(users.list()), QStringList({"admin", "ali", "Sara"}));
    // Even the rows that match nothing need a value here: for an admin, no match is an empty list
    // and not an absent one.
    QCOMPARE(names(users.search(typed).value()), expected);
}

void TestUsersService::searchFollowsTheMatchingRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Persian digits find Latin ones") << "رضا۱۲" << QStringList{"رضا12"};
    QTest::newRow("Latin digits find Persian ones") << "مینا 3" << QStringList{"مینا ۳"};
    QTest::newRow("Persian letters find Arabic ones") << "کریم" << QStringList{"كريم"};
    QTest::newRow("tatweel is nothing") << "محمد" << QStringList{"محـــمد"};
    QTest::newRow("either Latin case") << "SARA" << QStringList{"Sara"};
    // 60,000 bytes of UTF-8: beyond what SQLite takes as a LIKE pattern.
    QTest::newRow("a pasted page is cut, not an error") << QString(30000, QChar(0x0628)) << QStringList();
}

// The users list searches by the rule every other list follows.
void TestUsersService::searchFollowsTheMatchingRule()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // Inserted by SQL so the names are stored exactly as spelled here, without passing through
    // saveUser(). All four are present for each data row, so a single expected name also shows
    // that the other three don't match.
    for (const char* name : {"رضا12", "مینا ۳", "كريم", "محـــمد"})
        m_env->exec(
            QStringLiteral("insert into UsersAccount (Usern, Passwd, UserType) values (:n, 'x', 'user')"),
            {{"n", QString::fromUtf8(name)}});
    const UsersService users = usersService(m_env->ctx);
    QCOMPARE(names(users.search(typed).value()), expected);
}

void TestUsersService::addButtonFollowsTheType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("expected"); // 1 on, 0 off, -1 left as it is
    QTest::newRow("admin") << "admin" << 1;
    QTest::newRow("user") << "user" << 0;
    QTest::newRow("unknown") << "guest" << -1;
}

void TestUsersService::addButtonFollowsTheType()
{
    QFETCH(QString, type);
    QFETCH(int, expected);
    // The name stays "admin" while the type changes, so a passing row shows that the type decides
    // and not the name.
    logInAs(*m_env, "admin", type);
    const std::optional<bool> mayAdd = usersService(m_env->ctx).mayAddUsers();
    // Folds the three outcomes into one number, so that an absent answer (-1) stays distinct from
    // a plain no (0).
    QCOMPARE(mayAdd.has_value() ? int(*mayAdd) : -1, expected);
}

void TestUsersService::nobodyDeletesTheirOwnRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("admin") << "admin"
                           << "admin";
    QTest::newRow("admin typed in other case") << "ADMIN"
                                               << "admin";
    QTest::newRow("user") << "ali"
                          << "user";
}

void TestUsersService::nobodyDeletesTheirOwnRow()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    logInAs(*m_env, name, type);
    const UsersService users = usersService(m_env->ctx);
    // The first row is the user's own in all three cases: "admin" sorts first in the full list,
    // and ali's list holds one row. value(0) gives a default row if the list is empty, so the next
    // check fails instead of the access aborting.
    const UserListRow own = users.list().value(0);
    QCOMPARE(own.usern.toLower(), name.toLower());
    // A Yes stands ready, so if the question were asked the delete would go ahead. The empty asked
    // list and the surviving row show that the refusal comes before any question.
    m_env->messages.answers = {true};
    QVERIFY(!removeUser(m_env->ctx, own));
    QCOMPARE(m_env->messages.shown, QStringList{"کاربر گرامی شما قادر به حذف نام کاربری خودتان نمیباشید"});
    QVERIFY(m_env->messages.asked.isEmpty());
    QCOMPARE(userId(*m_env, own.usern), own.id);
}

void TestUsersService::deleteAsksFirst()
{
    const UsersService users = usersService(m_env->ctx);
    // Index 2 is Sara in the order admin, ali, Sara.
    const UserListRow sara = users.list().at(2);
    // One answer for each removeUser() call, in order: No leaves the row in place, then Yes
    // deletes it.
    m_env->messages.answers = {false, true};
    QVERIFY(!removeUser(m_env->ctx, sara));
    QCOMPARE(userId(*m_env, "Sara"), sara.id);
    QVERIFY(removeUser(m_env->ctx, sara));
    // The question names the user, and Enter answers No.
    QCOMPARE(m_env->messages.asked,
             QStringList(2, QStringLiteral("آیا میخواهید این اطلاعات را حذف کنید؟\nکاربر \u2066Sara\u2069")));
    QCOMPARE(m_env->messages.askedDefaults, QList<Messages::Answer>(2, Messages::Answer::No));
    QCOMPARE(names(users.list()), QStringList({"admin", "ali"}));
}

void TestUsersService::saveRefusesInvalidInput_data()
{
    // The value is cast to EditMode when the test runs: 1 in the rows for a new user, 2 in the row
    // for an edit.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    const QString incomplete = QStringLiteral("لطفا اطلاعات  را تکمیل کنید");
    const QString tooShort = QStringLiteral("کلمه عبور نباید کمتر از 4 کاراکتر باشد");
    const QString duplicate = QStringLiteral("این نام کاربر تکراری می باشد");
    QTest::newRow("no name") << 1 << "   "
                             << "1234" << incomplete;
    QTest::newRow("new user without password") << 1 << "reza"
                                               << "   " << incomplete;
    QTest::newRow("three characters") << 1 << "reza"
                                      << "abc" << tooShort;
    // Five blanks and letters too many would pass a plain length check: " abc  " has six
    // characters, but only three count after trimming.
    QTest::newRow("three characters after trimming") << 1 << "reza"
                                                     << " abc  " << tooShort;
    QTest::newRow("three characters in an edit") << 2 << "ali"
                                                 << "abc" << tooShort;
    QTest::newRow("name taken") << 1 << "ali"
                                << "1234" << duplicate;
    // Trimmed and compared without case, " SARA " is the existing "Sara".
    QTest::newRow("name taken in other case") << 1 << " SARA "
                                              << "1234" << duplicate;
}

void TestUsersService::saveRefusesInvalidInput()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    const QString before = storedPassword(*m_env, "ali");
    UserRecord record;
    record.usern = name;
    record.password = password;
    record.userType = "admin";
    QVERIFY(!saveUser(m_env->ctx, UsersService::EditMode(mode), userId(*m_env, "ali"), record));
    QCOMPARE(m_env->messages.shown, QStringList{message});
    // The three users from init() and no more: a refused save adds no row. The next check covers
    // the edit case, where the existing password must survive.
    QCOMPARE(scalar(m_env->sql(), "select count(*) from UsersAccount").toInt(), 3);
    QCOMPARE(storedPassword(*m_env, "ali"), before);
}

void TestUsersService::newUserIsStoredWithVerifier()
{
    UserRecord record;
    record.usern = "  reza ";
    record.password = " pass5 ";
    record.userType = "user";
    record.descr = " انباردار ";
    // rights counts from 0 and the chk columns from 1, so rights[2] is stored in chk3 and
    // rights[19] in chk20. The loop at the end reads all 20 columns, so a shift by one would show.
    record.rights[2] = true;
    record.rights[19] = true;
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Add, 0, record));
    QVERIFY(m_env->messages.shown.isEmpty());
    QSqlQuery row = m_env->exec("select * from UsersAccount where Usern = 'reza'");
    QVERIFY(row.next());
    QCOMPARE(columnText(row, "UserType"), QStringLiteral("user"));
    QCOMPARE(row.value("Descr").toString(), QStringLiteral("انباردار"));
    const QString stored = row.value("Passwd").toString();
    QVERIFY(password::isVerifier(stored));
    // The password was entered as " pass5 ", so blanks around it are dropped before the verifier
    // is made.
    QVERIFY(password::matches("pass5", stored));
    for (int right = 1; right <= 20; ++right)
        QCOMPARE(row.value(QStringLiteral("chk%1").arg(right)).toInt(), right == 3 || right == 20 ? 1 : 0);
}

void TestUsersService::editWithoutPasswordKeepsIt()
{
    const UsersService users = usersService(m_env->ctx);
    const qint64 ali = userId(*m_env, "ali");
    const QString before = storedPassword(*m_env, "ali");
    UserRecord record = users.load(ali).value();
    // load() leaves the password empty, and an edit saved with an empty password keeps the stored
    // one. That lets a caller load a record, change other fields and save it back.
    QVERIFY(record.password.isEmpty());
    record.descr = "تعمیرکار";
    record.rights[7] = true;
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Edit, ali, record));
    QCOMPARE(storedPassword(*m_env, "ali"), before);
    const UserRecord after = users.load(ali).value();
    QCOMPARE(after.descr, QStringLiteral("تعمیرکار"));
    QVERIFY(after.rights[7]);
    QVERIFY(after.rights[0]);
    QCOMPARE(after.userType, QStringLiteral("user"));
}

void TestUsersService::editWithPasswordReplacesIt()
{
    // A password kept as typed by an earlier version becomes a verifier when saved again.
    m_env->exec("update UsersAccount set Passwd = 'old1' where Usern = 'ali'");
    const UsersService users = usersService(m_env->ctx);
    const qint64 ali = userId(*m_env, "ali");
    UserRecord record = users.load(ali).value();
    record.password = "newpass";
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Edit, ali, record));
    const QString stored = storedPassword(*m_env, "ali");
    QVERIFY(password::isVerifier(stored));
    QVERIFY(password::matches("newpass", stored));
    QVERIFY(!password::matches("old1", stored));
}

void TestUsersService::ownRightsTakeEffectOnSave()
{
    // These widgets are never passed to saveUser(); their object names are what ties them to the
    // save, which must disable the settings button.
    QWidget mainStrip;
    mainStrip.setObjectName("FormMain");
    QWidget* settings = new QWidget(&mainStrip);
    settings->setObjectName("Image11");
    // Starts with all rights granted, so a right found missing from the session after the save was
    // taken away by it.
    m_env->state.Rights.fill(true);
    const UsersService users = usersService(m_env->ctx);
    const qint64 own = userId(*m_env, "admin");
    UserRecord record = users.load(own).value();
    // Index 16 is right 17 in hasRight(), which counts from 1. Index 17 governs CanBackup, while
    // CanRestore must stay as it was.
    record.rights[16] = false; // settings
    record.rights[17] = false; // backup
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Edit, own, record));
    QVERIFY(!m_env->state.hasRight(17));
    QVERIFY(!m_env->state.CanBackup);
    QVERIFY(m_env->state.CanRestore);
    QVERIFY(!settings->isEnabled());

    // Someone else's rights wait for that user's next login.
    const qint64 sara = userId(*m_env, "Sara");
    record = users.load(sara).value();
    // Both values are the opposite of the session's: if Sara's save leaked into it, hasRight(17)
    // would turn true and hasRight(1) false.
    record.rights[16] = true;
    record.rights[0] = false;
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Edit, sara, record));
    QVERIFY(!m_env->state.hasRight(17));
    QVERIFY(m_env->state.hasRight(1));
}

void TestUsersService::userTypeChangesOnlyOwnPassword()
{
    logInAs(*m_env, "ali", "user");
    const UsersService users = usersService(m_env->ctx);
    const qint64 ali = userId(*m_env, "ali");
    UserRecord record = users.load(ali).value();
    // Rights, description and password change in one save. It succeeds, but only the password is
    // stored, and the session gains no rights either.
    record.rights.fill(true);
    record.descr = "مدیر";
    record.password = "mine1";
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Edit, ali, record));
    const UserRecord after = users.load(ali).value();
    QCOMPARE(after.descr, QStringLiteral("کاربر ali"));
    QVERIFY(after.rights[0]);
    QVERIFY(!after.rights[1]);
    QVERIFY(password::matches("mine1", storedPassword(*m_env, "ali")));
    QVERIFY(!m_env->state.hasRight(2));

    // Nor another row, nor a new user.
    const QString saras = storedPassword(*m_env, "Sara");
    record = users.load(userId(*m_env, "Sara")).value();
    record.password = "taken1";
    // Saving another user's row returns true yet changes nothing, so the stored password is what
    // has to be compared. Adding a user, below, returns false.
    QVERIFY(saveUser(m_env->ctx, UsersService::EditMode::Edit, userId(*m_env, "Sara"), record));
    QCOMPARE(storedPassword(*m_env, "Sara"), saras);
    record.usern = "mallory";
    QVERIFY(!saveUser(m_env->ctx, UsersService::EditMode::Add, 0, record));
    // userId() gives -1 for a name that has no row.
    QCOMPARE(userId(*m_env, "mallory"), -1);
}

// Creates the application object before the tests run; the widgets in ownRightsTakeEffectOnSave()
// can't be constructed without a QApplication.
QTEST_MAIN(TestUsersService)
#include "tst_usersservice.moc"

/*
 * Checks how a shop gets its first administrator at three levels: the rules for typed values
 * alone, the stored account row with a real login on it, and the dialog that joins rules and
 * storing. The two table-driven tests take their rows from the slot of the same name ending in
 * _data, which Qt Test runs before them. Each database test, and each row of the dialog test,
 * builds its own TestEnv and counts on UsersAccount being empty at that point.
 */
#include "app/login/firstadmin.h"
#include "app/login/formfirstadmin.h"
#include "app/login/loginservice.h"
#include "data/passwordverifier.h"
#include "data/sql.h"
#include "testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so the enum has to be
// declared to it, outside any namespace and before its first use as a column.
Q_DECLARE_METATYPE(firstadmin::Problem::Field)

class TestFirstAdmin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void problemsOfTypedValues_data();
    void problemsOfTypedValues();
    void createdAdminHoldsEveryRightAndLogsIn();
    void dialogRefusesThenStores_data();
    void dialogRefusesThenStores();
};

void TestFirstAdmin::problemsOfTypedValues_data()
{
    using Field = firstadmin::Problem::Field;
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Field>("field");
    // Messages are compared character by character, so the two blanks inside this text count.
    const QString incomplete = QStringLiteral("لطفا اطلاعات  را تکمیل کنید");
    const QString tooShort = QStringLiteral("کلمه عبور نباید کمتر از 4 کاراکتر باشد");
    const QString mismatch = QStringLiteral("کلمه عبور و تکرار آن یکسان نیست");
    // A name of one blank is treated as missing, so names are judged after trimming.
    QTest::newRow("no name") << " "
                             << "abcd"
                             << "abcd" << incomplete << Field::UserName;
    // With everything missing, the name is the field reported: it is checked before the password.
    QTest::newRow("no name, no password") << ""
                                          << ""
                                          << "" << incomplete << Field::UserName;
    // Three blanks give the "incomplete" message and not the "too short" one, so the test for an
    // empty password comes before the length test.
    QTest::newRow("no password") << "admin"
                                 << "   "
                                 << "" << incomplete << Field::Password;
    QTest::newRow("three characters") << "admin"
                                      << "abc"
                                      << "abc" << tooShort << Field::Password;
    // Five characters are typed, but " abc " trims to three, which is below the minimum of 4.
    QTest::newRow("blanks do not count") << "admin"
                                         << " abc "
                                         << " abc " << tooShort << Field::Password;
    QTest::newRow("repeat differs") << "admin"
                                    << "abcd"
                                    << "abce" << mismatch << Field::Repeated;
    // Exactly four characters pass, so the limit is inclusive. No problem is expressed as an empty
    // message together with Field::None.
    QTest::newRow("four characters") << "admin"
                                     << "abcd"
                                     << "abcd" << QString() << Field::None;
    // Both entries trim to "abcd", so the comparison with the repeat must also come after
    // trimming.
    QTest::newRow("repeat with blanks") << "admin"
                                        << "abcd "
                                        << " abcd" << QString() << Field::None;
}

void TestFirstAdmin::problemsOfTypedValues()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QFETCH(firstadmin::Problem::Field, field);
    const firstadmin::Problem problem = firstadmin::problem(user, password, repeated);
    QCOMPARE(problem.message, message);
    QCOMPARE(problem.field, field);
}

void TestFirstAdmin::createdAdminHoldsEveryRightAndLogsIn()
{
    TestEnv env;
    QVERIFY(firstadmin::needed(env.sql()));
    // The name is given with blanks around it and must be stored as "Boss"; the login further down
    // types "boss", so it also covers matching without regard to case.
    firstadmin::create(env.sql(), " Boss ", "pass1");
    QVERIFY(!firstadmin::needed(env.sql()));

    QSqlQuery row = env.exec("select * from UsersAccount");
    QVERIFY(row.next());
    QCOMPARE(columnText(row, "Usern"), QStringLiteral("Boss"));
    QCOMPARE(columnText(row, "UserType"), QStringLiteral("admin"));
    QVERIFY(password::isVerifier(columnText(row, "Passwd")));
    // Rights are the columns chk1 to chk20. The same numbers are asked of hasRight after the
    // login, which covers both the stored row and what a session gets from it.
    for (int right = 1; right <= 20; ++right)
        QCOMPARE(columnInt(row, QStringLiteral("chk%1").arg(right)), 1);

    LoginService service(env.ctx, env.dir.path());
    QCOMPARE(service.logIn("1403", "boss", "pass1").result, LoginService::Result::LoggedIn);
    for (int right = 1; right <= 20; ++right)
        QVERIFY(env.state.hasRight(right));
    QVERIFY(env.state.CanBackup && env.state.CanRestore);
}

void TestFirstAdmin::dialogRefusesThenStores_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<bool>("stored");
    // The field the clerk types again, its refused text selected.
    QTest::addColumn<QString>("retyped");
    QTest::newRow("no name") << ""
                             << "abcd"
                             << "abcd" << false << "Edit1";
    QTest::newRow("too short") << "boss"
                               << "abc"
                               << "abc" << false << "Edit2";
    QTest::newRow("mismatch") << "boss"
                              << "abcd"
                              << "abcx" << false << "Edit3";
    // The last column stays empty because the test returns before looking up a field when the
    // account was stored.
    QTest::newRow("fine") << "boss"
                          << "abcd"
                          << "abcd" << true << "";
}

void TestFirstAdmin::dialogRefusesThenStores()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(bool, stored);
    QFETCH(QString, retyped);
    TestEnv env;
    FormFirstAdmin dialog(env.ctx);
    dialog.show();
    // setFocus takes effect at once only in an active window, so the test waits for that before it
    // moves the focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QLineEdit*>("Edit1")->setText(user);
    dialog.findChild<QLineEdit*>("Edit2")->setText(password);
    dialog.findChild<QLineEdit*>("Edit3")->setText(repeated);
    // Saved with Enter from the last field, where the focus stands before a refusal.
    dialog.findChild<QLineEdit*>("Edit3")->setFocus();
    QTest::keyClick(dialog.findChild<QLineEdit*>("Edit3"), Qt::Key_Return);

    QCOMPARE(scalar(env.sql(), "select count(*) from UsersAccount").toInt(), stored ? 1 : 0);
    // Rejected is also the result of a dialog that has not been closed yet, so the visibility
    // check below is what shows that a refusal leaves it open.
    QCOMPARE(dialog.result(), stored ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.isVisible(), !stored);
    QCOMPARE(env.messages.shown.size(), stored ? 0 : 1);
    if (stored)
        return;
    auto* field = dialog.findChild<QLineEdit*>(retyped);
    // The focus stood in Edit3, so for "no name" and "too short" it must have moved. For
    // "mismatch" it stays there, and the selected text is the visible sign of the refusal.
    QCOMPARE(dialog.focusWidget(), field);
    QCOMPARE(field->selectedText(), field->text());
}

QTEST_MAIN(TestFirstAdmin)
#include "tst_firstadmin.moc"

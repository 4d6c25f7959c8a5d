#include "app/login/firstadmin.h"
#include "app/login/formfirstadmin.h"
#include "app/login/loginservice.h"
#include "data/passwordverifier.h"
#include "data/sql.h"
#include "testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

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
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    const QString incomplete = QStringLiteral("لطفا اطلاعات  را تکمیل کنید");
    const QString tooShort = QStringLiteral("کلمه عبور نباید کمتر از 4 کاراکتر باشد");
    const QString mismatch = QStringLiteral("کلمه عبور و تکرار آن یکسان نیست");
    QTest::newRow("no name") << " "
                             << "abcd"
                             << "abcd" << incomplete;
    QTest::newRow("no password") << "admin"
                                 << "   "
                                 << "" << incomplete;
    QTest::newRow("three characters") << "admin"
                                      << "abc"
                                      << "abc" << tooShort;
    QTest::newRow("blanks do not count") << "admin"
                                         << " abc "
                                         << " abc " << tooShort;
    QTest::newRow("repeat differs") << "admin"
                                    << "abcd"
                                    << "abce" << mismatch;
    QTest::newRow("four characters") << "admin"
                                     << "abcd"
                                     << "abcd" << QString();
    QTest::newRow("repeat with blanks") << "admin"
                                        << "abcd "
                                        << " abcd" << QString();
}

void TestFirstAdmin::problemsOfTypedValues()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QCOMPARE(firstadmin::problem(user, password, repeated), message);
}

void TestFirstAdmin::createdAdminHoldsEveryRightAndLogsIn()
{
    TestEnv env;
    QVERIFY(firstadmin::needed(env.sql()));
    firstadmin::create(env.sql(), " Boss ", "pass1");
    QVERIFY(!firstadmin::needed(env.sql()));

    QSqlQuery row = env.exec("select * from UsersAccount");
    QVERIFY(row.next());
    QCOMPARE(columnText(row, "Usern"), QStringLiteral("Boss"));
    QCOMPARE(columnText(row, "UserType"), QStringLiteral("admin"));
    QVERIFY(password::isVerifier(columnText(row, "Passwd")));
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
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<bool>("stored");
    QTest::newRow("too short") << "abc"
                               << "abc" << false;
    QTest::newRow("mismatch") << "abcd"
                              << "abcx" << false;
    QTest::newRow("fine") << "abcd"
                          << "abcd" << true;
}

void TestFirstAdmin::dialogRefusesThenStores()
{
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(bool, stored);
    TestEnv env;
    FormFirstAdmin dialog(env.ctx);
    dialog.show();
    dialog.findChild<QLineEdit*>("Edit1")->setText("boss");
    dialog.findChild<QLineEdit*>("Edit2")->setText(password);
    dialog.findChild<QLineEdit*>("Edit3")->setText(repeated);
    dialog.findChild<QPushButton*>("BitBtn1")->click();

    QCOMPARE(scalar(env.sql(), "select count(*) from UsersAccount").toInt(), stored ? 1 : 0);
    QCOMPARE(dialog.result(), stored ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.isVisible(), !stored);
    QCOMPARE(env.messages.shown.size(), stored ? 0 : 1);
}

QTEST_MAIN(TestFirstAdmin)
#include "tst_firstadmin.moc"

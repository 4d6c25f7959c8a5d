/*
 * Drives the login window through its fields, keys and buttons, then reads back the widgets, the
 * session state, the recorded messages and the exit codes. Most tests start from LoginFixture,
 * which stores one user, closes the database and shows the form with an end-of-program callback
 * that only notes the code. Two tests build the form themselves, because they need another data
 * source or data that cannot be opened. A successful login hides this form and shows the main
 * menu's window, which the form owns access to through mainMenu(), so tests check both windows.
 */
#include "app/login/formlogin.h"
#include "app/login/loginmessages.h"
#include "app/menu/mainmenu.h"
#include "app/programversion.h"
#include "core/bidi.h"
#include "data/passwordverifier.h"
#include "enginedetails.h"
#include "testenv.h"
#include "typing.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyle>
#include <QtTest>

namespace {

// Holds one administrator, "ali" with the password "secret". The order of the members matters: env
// is built before form, which takes its context and folder, and is destroyed after it.
struct LoginFixture
{
    LoginFixture()
    {
        env.exec("insert into UsersAccount(Usern, Passwd, UserType) values ('ali', :p, 'admin')",
                 {{"p", password::makeVerifier("secret")}});
        // Closed again so that the login has to open the data itself; otherwise the later checks
        // of isOpen() would prove nothing.
        env.db.close();
        // Stands in for really ending the program. Collecting the codes in a list lets a test see
        // that the program ended, with which code, and that it happened once.
        form.setEndProgram([this](int code) { endings << code; });
        form.show();
        QApplication::setActiveWindow(&form);
    }
    // Looks a widget up by object name and type, and gives null when nothing matches both.
    template <typename T> T* child(const char* name) { return form.findChild<T*>(QLatin1String(name)); }
    void pressEnter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

    TestEnv env;
    FormLogin form{env.ctx, env.dir.path()};
    QList<int> endings;
};

} // namespace

class TestFormLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void controlsAndCaptions();
    void showsWhereTheDataIs_data();
    void showsWhereTheDataIs();
    void yearProposesCurrentSolarYear();
    void enterWalksToTheLoginButton();
    void successShowsMenuTitledWithYear();
    void persianDesktopLogsIn_data();
    void persianDesktopLogsIn();
    void refusalKeepsLoginAndFocusesField();
    void logInAgainClosesFilesAndClearsFields();
    void closingClosesModemAndEndsProgram();
    void quittingFromTheMainWindowEndsProgram();
    void unopenableDataEndsProgramWithFailure();
};

// Every test saves or checks verifiers; the real count would make each take a second or more.
void TestFormLogin::initTestCase()
{
    // Qt Test calls this slot once before the other tests, so the count is already low when the
    // first fixture makes its verifier.
    password::setIterations(1000);
}

void TestFormLogin::controlsAndCaptions()
{
    LoginFixture f;
    QCOMPARE(f.form.objectName(), QStringLiteral("FormLogin"));
    QCOMPARE(f.form.windowTitle(),
             QStringLiteral("نرم افزار مدیریت تعمیرات نسخه برنامه : ") + QLatin1String(program::kVersion));
    QCOMPARE(f.env.state.ProgramVersion, QLatin1String(program::kVersion));
    QCOMPARE(f.form.layoutDirection(), Qt::RightToLeft);
    // The whole bold title beside the title bar's icon and three buttons of about 24 px.
    QFont bold = f.form.font();
    bold.setBold(true);
    QVERIFY2(f.form.width() >= QFontMetrics(bold).horizontalAdvance(f.form.windowTitle()) + 4 * 24,
             qPrintable(QString::number(f.form.width())));
    QCOMPARE(f.child<QPushButton>("BitBtn1")->text(), QStringLiteral("ورود"));
    QCOMPARE(f.child<QPushButton>("BitBtn2")->text(), QStringLiteral("خروج"));
    // Only the presence of the three labels is checked, since findChild gives null for a missing
    // one; their texts are not compared.
    QVERIFY(f.child<QLabel>("Label3"));
    QVERIFY(f.child<QLabel>("Label1"));
    QVERIFY(f.child<QLabel>("Label2"));
    auto* password = f.child<QLineEdit>("Edit2");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The masking character comes from the widget's style and not from the line edit, so the style
    // is asked, with the widget passed along because the answer may depend on it.
    QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
             int('#'));
    QCOMPARE(f.child<QLineEdit>("Edit1")->echoMode(), QLineEdit::Normal);
}

void TestFormLogin::showsWhereTheDataIs_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("shown");
    // An empty host leaves the server settings at their default, and the form's data folder is
    // shown. For the other row, port 5432 and the name "shop" come from the test body.
    QTest::newRow("files in the data folder") << QString() << "SQLite: /shop/data";
    QTest::newRow("a shop's server") << "10.0.0.5"
                                     << "PostgreSQL: 10.0.0.5:5432/shop";
}

// The engine and the server a counter works with, one left-to-right run.
void TestFormLogin::showsWhereTheDataIs()
{
    QFETCH(QString, host);
    QFETCH(QString, shown);
    TestEnv env;
    DatabaseServer server; // SQLite files unless a host is named
    if (!host.isEmpty()) {
        server.engine = DatabaseServer::Engine::Postgresql;
        server.host = host;
        server.port = 5432;
        server.name = QStringLiteral("shop");
    }
    // Set before the form is built. The form is never shown here, so the label must already be
    // filled in by its construction.
    env.db.setServer(server);
    FormLogin form(env.ctx, QStringLiteral("/shop/data"));
    QCOMPARE(form.findChild<QLabel*>("LabelData")->text(), bidi::leftToRight(shown));
}

void TestFormLogin::yearProposesCurrentSolarYear()
{
    LoginFixture f;
    auto* year = f.child<QSpinBox>("SpinEdit1");
    // The year comes from the test environment's clock, not from the computer's date.
    QCOMPARE(year->value(), 1403);
    // Shown again after a new day in another year, it proposes that year.
    year->setValue(1400);
    f.form.hide();
    // This is the first day of 1404. The day before still belongs to 1403, so a conversion one day
    // off would fail here.
    f.env.clock.setDay(QDate(2025, 3, 21)); // 1404/01/01
    f.form.show();
    QCOMPARE(year->value(), 1404);
    // Digits typed on the Persian layout are the year's digits.
    year->selectAll();
    // The selected 1404 is replaced by the typed digits, and the field must then hold them as
    // Latin digits.
    typeKeys(year, QStringLiteral("۱۴۰۲"));
    QCOMPARE(year->cleanText(), QStringLiteral("1402"));
}

void TestFormLogin::enterWalksToTheLoginButton()
{
    LoginFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* year = f.child<QSpinBox>("SpinEdit1");
    auto* user = f.child<QLineEdit>("Edit1");
    auto* password = f.child<QLineEdit>("Edit2");
    // The year has the focus when the window opens. Each Enter then moves one field on, from year
    // to user name to password.
    QCOMPARE(QApplication::focusWidget(), year);
    f.pressEnter(year);
    QCOMPARE(QApplication::focusWidget(), user);
    QTest::keyClicks(user, "ali");
    f.pressEnter(user);
    QCOMPARE(QApplication::focusWidget(), password);
    QTest::keyClicks(password, "secret");
    // In the last field Enter logs in without a click on the button: the form disappears and the
    // menu's window shows.
    f.pressEnter(password);
    QVERIFY(f.env.messages.shown.isEmpty());
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.form.mainMenu().window()->isVisible());
}

void TestFormLogin::successShowsMenuTitledWithYear()
{
    LoginFixture f;
    f.child<QSpinBox>("SpinEdit1")->setValue(1402);
    // The stored name is "ali", so this login succeeds only if the case of the name is ignored.
    f.child<QLineEdit>("Edit1")->setText("ALI");
    f.child<QLineEdit>("Edit2")->setText("secret");
    // The answer has to be queued before the click, because the question about 1402 is asked while
    // the click is being handled.
    f.env.messages.answers = {true}; // the new year's file may be made
    f.child<QPushButton>("BitBtn1")->click();
    QCOMPARE(f.env.messages.asked, QStringList{login::kCreateYear.arg("1402")});
    QCOMPARE(f.env.state.FiscalYear, QStringLiteral("1402"));
    QCOMPARE(f.form.mainMenu().window()->windowTitle(), QStringLiteral("نرم افزار تعمیرات سال مالی 1402"));
    QVERIFY(f.env.db.isOpen());
    QVERIFY(f.endings.isEmpty());
}

void TestFormLogin::persianDesktopLogsIn_data()
{
    QTest::addColumn<QString>("typedYear");
    // An empty value means the year field is left as proposed and only Enter is pressed in it.
    QTest::newRow("proposed year kept") << "";
    QTest::newRow("typed on the Persian layout") << "۱۴۰۳";
    QTest::newRow("typed on the US layout") << "1403";
}

void TestFormLogin::persianDesktopLogsIn()
{
    QFETCH(QString, typedYear);
    // Shops run their desktops in Persian, whatever locale runs these tests.
    const QLocale before;
    // Set before the fixture, because widgets take the default locale when they are created. With
    // Persian as the default a spin box would write its number in Persian digits, while the form
    // must show "1403".
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // A failing QCOMPARE returns from the test at once; the guard still puts the old locale back,
    // so the following tests are not affected.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    LoginFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* year = f.child<QSpinBox>("SpinEdit1");
    QCOMPARE(year->text(), QStringLiteral("1403"));
    if (!typedYear.isEmpty()) {
        year->selectAll();
        typeKeys(year, typedYear);
    }
    f.pressEnter(year);
    QTest::keyClicks(f.child<QLineEdit>("Edit1"), "ali");
    f.pressEnter(f.child<QLineEdit>("Edit1"));
    QTest::keyClicks(f.child<QLineEdit>("Edit2"), "secret");
    f.pressEnter(f.child<QLineEdit>("Edit2"));
    QCOMPARE(f.env.messages.shown, QStringList());
    QCOMPARE(f.env.state.FiscalYear, QStringLiteral("1403"));
    QVERIFY(f.form.mainMenu().window()->isVisible());
}

void TestFormLogin::refusalKeepsLoginAndFocusesField()
{
    LoginFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.child<QLineEdit>("Edit1")->setText("ali");
    f.child<QPushButton>("BitBtn1")->click();
    // With the password missing, the focus goes to the password field. A wrong password below
    // sends it back to the user name instead, since that message does not tell which of the two
    // was wrong.
    QCOMPARE(f.env.messages.shown, QStringList{login::kEnterPassword});
    QCOMPARE(QApplication::focusWidget(), f.child<QLineEdit>("Edit2"));
    f.child<QLineEdit>("Edit2")->setText("wrong");
    f.child<QPushButton>("BitBtn1")->click();
    QCOMPARE(f.env.messages.shown.last(), login::kWrongUserOrPassword);
    QCOMPARE(QApplication::focusWidget(), f.child<QLineEdit>("Edit1"));
    // The refused name is selected for retyping.
    QCOMPARE(f.child<QLineEdit>("Edit1")->selectedText(), QStringLiteral("ali"));
    QVERIFY(f.form.isVisible());
    QVERIFY(!f.form.mainMenu().window()->isVisible());
}

void TestFormLogin::logInAgainClosesFilesAndClearsFields()
{
    LoginFixture f;
    // A year other than the proposed 1403, so that the check at the end shows the field was really
    // reset.
    f.child<QSpinBox>("SpinEdit1")->setValue(1401);
    f.child<QLineEdit>("Edit1")->setText("ali");
    f.child<QLineEdit>("Edit2")->setText("secret");
    f.env.messages.answers = {true};
    f.child<QPushButton>("BitBtn1")->click();
    QVERIFY(f.form.mainMenu().window()->isVisible());

    static_cast<Session&>(f.form).logInAgain();
    QVERIFY(f.form.isVisible());
    QVERIFY(!f.form.mainMenu().window()->isVisible());
    QVERIFY(!f.env.db.isOpen());
    QVERIFY(f.child<QLineEdit>("Edit1")->text().isEmpty());
    QVERIFY(f.child<QLineEdit>("Edit2")->text().isEmpty());
    QCOMPARE(f.child<QSpinBox>("SpinEdit1")->value(), 1403);
    // Going back to the login must not count as ending the program.
    QVERIFY(f.endings.isEmpty());
}

void TestFormLogin::closingClosesModemAndEndsProgram()
{
    LoginFixture f;
    f.child<QPushButton>("BitBtn2")->click();
    // A count of exactly one shows that the modem is closed, and not closed a second time on the
    // way out.
    QCOMPARE(f.env.gsm.closes, 1);
    QCOMPARE(f.endings, QList<int>{0});
    QVERIFY(!f.form.isVisible());
}

void TestFormLogin::quittingFromTheMainWindowEndsProgram()
{
    LoginFixture f;
    f.child<QLineEdit>("Edit1")->setText("ali");
    f.child<QLineEdit>("Edit2")->setText("secret");
    f.child<QPushButton>("BitBtn1")->click();
    QVERIFY(f.form.mainMenu().window()->isVisible());
    // Here the login form is already hidden, so the end cannot depend on closing it. Quitting must
    // hide the menu, close the modem and the database, and report code 0.
    static_cast<Session&>(f.form).quit();
    QVERIFY(!f.form.mainMenu().window()->isVisible());
    QCOMPARE(f.env.gsm.closes, 1);
    QCOMPARE(f.endings, QList<int>{0});
    QVERIFY(!f.env.db.isOpen());
}

void TestFormLogin::unopenableDataEndsProgramWithFailure()
{
    TestEnv env;
    QTemporaryDir root;
    // Done before the form exists, so that its very first attempt to open the data fails.
    enginedetails::makeDataUnreachable(env, root.path());
    FormLogin form(env.ctx, root.path());
    QList<int> endings;
    form.setEndProgram([&endings](int code) { endings << code; });
    form.show();
    // Both fields are filled so that the refusal for a missing password cannot come first and the
    // click gets as far as opening the data.
    form.findChild<QLineEdit*>("Edit1")->setText("ali");
    form.findChild<QLineEdit*>("Edit2")->setText("secret");
    form.findChild<QPushButton*>("BitBtn1")->click();
    // Data that cannot be opened ends the program with code 1, where a normal end gives 0. One
    // message is shown, and the modem is closed on this path too.
    QCOMPARE(endings, QList<int>{1});
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.gsm.closes, 1);
}

// Creates the QApplication the widgets need and runs the slots. The .moc file is included because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFormLogin)
#include "tst_formlogin.moc"

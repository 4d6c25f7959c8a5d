#include "app/users/userdialog.h"
#include "app/users/userslist.h"
#include "app/users/userssteps.h"
#include "directionmarks.h"
#include "modaldriver.h"
#include "typing.h"
#include "usersfixture.h"

#include "data/passwordverifier.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <QtTest>

class TestUsersScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void enterWalksTheDialogInItsOrder();
    void userTypeChangesOnlyThePasswordInTheDialog();
    void typeListTakesNoTypedKeys();
    void dialogStoresANewUser();
    void userTypeListShowsOwnRowOnly();
    void deleteKeepsTheCursorNearTheRow_data();
    void deleteKeepsTheCursorNearTheRow();
    void editReturnsToTheSameRow();
    void searchNarrowsTheListAndEnterGoesToTheGrid();

private:
    template <typename T> T* child(QWidget& screen, const char* name)
    {
        T* found = screen.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QStringList gridNames(QWidget& list);
    void clickRow(QWidget& list, int row);
    void showActive(QWidget& screen);

    std::unique_ptr<TestEnv> m_env;
};

// Every test saves or checks verifiers; the real count would make each take a second or more.
void TestUsersScreens::initTestCase()
{
    password::setIterations(1000);
}

void TestUsersScreens::init()
{
    m_env = std::make_unique<TestEnv>();
    addShopUsers(*m_env);
    logInAs(*m_env, "admin", "admin");
    m_env->state.Rights.fill(true);
}

void TestUsersScreens::cleanup()
{
    m_env.reset();
}

QStringList TestUsersScreens::gridNames(QWidget& list)
{
    QAbstractItemModel* model = child<QTableView>(list, "DBGrid1")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(withoutDirectionMarks(model->index(row, 0).data().toString()));
    return names;
}

void TestUsersScreens::clickRow(QWidget& list, int row)
{
    auto* grid = child<QTableView>(list, "DBGrid1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 1)).center());
    QCOMPARE(grid->currentIndex().row(), row);
}

void TestUsersScreens::showActive(QWidget& screen)
{
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
}

void TestUsersScreens::enterWalksTheDialogInItsOrder()
{
    UserDialog dialog(m_env->ctx, UsersService::EditMode::Add, 0);
    showActive(dialog);
    QStringList expected{"Edit1", "Edit2", "ComboBox1", "Edit3"};
    for (int box : {1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        expected.append(QStringLiteral("CheckBox%1").arg(box));
    QStringList walked;
    for (int step = 0; step < expected.size(); ++step) {
        walked.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(walked, expected);
    // Enter on the last box presses save, which refuses the empty dialog.
    QCOMPARE(m_env->messages.shown, QStringList{"لطفا اطلاعات  را تکمیل کنید"});
    QVERIFY(dialog.isVisible());
}

void TestUsersScreens::userTypeChangesOnlyThePasswordInTheDialog()
{
    logInAs(*m_env, "ali", "user");
    UserDialog dialog(m_env->ctx, UsersService::EditMode::Edit, userId(*m_env, "ali"));
    showActive(dialog);
    auto* name = child<QLineEdit>(dialog, "Edit1");
    QCOMPARE(name->text(), QStringLiteral("ali"));
    QVERIFY(name->isReadOnly());
    QVERIFY(child<QLineEdit>(dialog, "Edit2")->text().isEmpty());
    QCOMPARE(child<QLineEdit>(dialog, "Edit2")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QComboBox>(dialog, "ComboBox1")->currentText(), QStringLiteral("کاربر"));
    QVERIFY(!child<QComboBox>(dialog, "ComboBox1")->isEnabled());
    QVERIFY(!child<QLineEdit>(dialog, "Edit3")->isEnabled());
    QVERIFY(child<QCheckBox>(dialog, "CheckBox1")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "CheckBox2")->isChecked());
    for (int box = 1; box <= 20; ++box)
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(box))->isEnabled());

    // From the password Enter has nowhere else to go: it saves.
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "mine1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QVERIFY(password::matches("mine1", storedPassword(*m_env, "ali")));
}

void TestUsersScreens::typeListTakesNoTypedKeys()
{
    UserDialog dialog(m_env->ctx, UsersService::EditMode::Add, 0);
    showActive(dialog);
    auto* type = child<QComboBox>(dialog, "ComboBox1");
    QVERIFY(type->isEnabled());
    type->setFocus();
    QTest::keyClicks(type, "user");
    QCOMPARE(type->currentText(), QStringLiteral("مدیر"));
}

void TestUsersScreens::dialogStoresANewUser()
{
    UserDialog dialog(m_env->ctx, UsersService::EditMode::Add, 0);
    showActive(dialog);
    QTest::keyClicks(child<QLineEdit>(dialog, "Edit1"), "reza");
    QTest::keyClicks(child<QLineEdit>(dialog, "Edit2"), "abcd");
    child<QCheckBox>(dialog, "CheckBox5")->setChecked(true);
    QTest::mouseClick(child<QAbstractButton>(dialog, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(m_env->messages.shown.isEmpty());
    QVERIFY(!dialog.isVisible());
    const std::optional<UserRecord> stored = usersService(m_env->ctx).load(userId(*m_env, "reza"));
    QVERIFY(stored.has_value());
    QCOMPARE(stored->userType, QStringLiteral("admin"));
    QVERIFY(stored->rights[4]);
    QVERIFY(!stored->rights[0]);
    QVERIFY(password::matches("abcd", storedPassword(*m_env, "reza")));
}

void TestUsersScreens::userTypeListShowsOwnRowOnly()
{
    logInAs(*m_env, "ali", "user");
    UsersList list(m_env->ctx);
    // A user dialog that shows before the last step is out of turn and noted.
    ModalDriver driver;
    showActive(list);
    QCOMPARE(gridNames(list), QStringList{"ali"});
    // Staff read the type in Persian; the stored "user" is unchanged.
    QCOMPARE(child<QTableView>(list, "DBGrid1")->model()->index(0, 1).data().toString(),
             QStringLiteral("کاربر"));
    QCOMPARE(usersService(m_env->ctx).load(userId(*m_env, "ali"))->userType, QStringLiteral("user"));
    QVERIFY(!child<QAbstractButton>(list, "SpeedButton1")->isEnabled());
    QTest::keyClicks(child<QLineEdit>(list, "Edit1"), "a");
    QCOMPARE(gridNames(list), QStringList{"ali"});
    list.addUser();
    QCOMPARE(driver.problems, QStringList());
    QTest::mouseClick(child<QAbstractButton>(list, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(m_env->messages.shown, QStringList{"کاربر گرامی شما قادر به حذف نام کاربری خودتان نمیباشید"});
    QCOMPARE(gridNames(list), QStringList{"ali"});
    QString edited;
    driver.expect("FormAEUser", [this, &edited](QDialog& dialog) {
        edited = child<QLineEdit>(dialog, "Edit1")->text();
        dialog.reject();
    });
    QTest::mouseClick(child<QAbstractButton>(list, "SpeedButton2"), Qt::LeftButton);
    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());
    QCOMPARE(edited, QStringLiteral("ali"));
}

void TestUsersScreens::deleteKeepsTheCursorNearTheRow_data()
{
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("cursor");
    QTest::newRow("first row: the new first row") << "Sara" << 0 << QStringList{"ali", "Sara"} << 0;
    QTest::newRow("last row: the row before") << "admin" << 2 << QStringList{"admin", "ali"} << 1;
}

void TestUsersScreens::deleteKeepsTheCursorNearTheRow()
{
    QFETCH(QString, loggedIn);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, cursor);
    logInAs(*m_env, loggedIn, "admin");
    UsersList list(m_env->ctx);
    showActive(list);
    QVERIFY(child<QAbstractButton>(list, "SpeedButton1")->isEnabled());
    clickRow(list, row);
    const QString doomed = gridNames(list).value(row);
    m_env->messages.answers = {true};
    QTest::mouseClick(child<QAbstractButton>(list, "SpeedButton3"), Qt::LeftButton);
    // The Latin name is set apart, so that it reads left to right in the question.
    QCOMPARE(m_env->messages.asked,
             QStringList{"آیا میخواهید این اطلاعات را حذف کنید؟\nکاربر \u2066" + doomed + "\u2069"});
    QCOMPARE(gridNames(list), left);
    QCOMPARE(list.currentRow(), cursor);
}

void TestUsersScreens::editReturnsToTheSameRow()
{
    UsersList list(m_env->ctx);
    // What each user dialog showed: the name it edits (empty for a new user) and whether it may change it.
    QStringList opened;
    const auto note = [this, &opened](QDialog& dialog) {
        const auto* name = child<QLineEdit>(dialog, "Edit1");
        opened << name->text() + (name->isReadOnly() ? " fixed" : " open");
        dialog.reject();
    };
    ModalDriver driver;
    driver.expect("FormAEUser", note);
    driver.expect("FormAEUser", note);
    showActive(list);
    clickRow(list, 2);
    QTest::mouseClick(child<QAbstractButton>(list, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(opened, QStringList{"Sara fixed"});
    QCOMPARE(list.currentRow(), 2);
    QTest::mouseClick(child<QAbstractButton>(list, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{"Sara fixed", " open"}));
    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());
}

void TestUsersScreens::searchNarrowsTheListAndEnterGoesToTheGrid()
{
    UsersList list(m_env->ctx);
    showActive(list);
    auto* search = child<QLineEdit>(list, "Edit1");
    search->setFocus();
    QTest::keyClicks(search, "Ar");
    QCOMPARE(gridNames(list), QStringList{"Sara"});
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QTableView>(list, "DBGrid1"));
    // Tab leaves the list for the buttons, which have no keys of their own.
    QVERIFY(tabStops(3).contains(QStringLiteral("SpeedButton1")));
    // The list is read again, and the search box emptied, each time the screen is shown.
    list.hide();
    showActive(list);
    QVERIFY(search->text().isEmpty());
    QCOMPARE(gridNames(list).size(), 3);
}

QTEST_MAIN(TestUsersScreens)
#include "tst_usersscreens.moc"

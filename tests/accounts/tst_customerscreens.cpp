/*
 * Drives the customer list, its dialogs and the customer picker through their own widgets and
 * compares what the grid, the shared state and the recorded messages hold afterwards. A test
 * prepares a TestEnv, shows a window over it, finds buttons by object name and clicks them.
 * Windows and checks share env.state, so values planted there before show() or before a click are
 * part of the input. A click that opens a modal dialog does not return until the dialog closes, so
 * the handler that operates the dialog is given to ModalDriver before the click, and what it
 * collected is compared after it.
 */
#include "modaldriver.h"
#include "accounts/accountcustomers.h"
#include "accounts/journal.h"
#include "accounts/payments.h"
#include "accounts/ui/formaddtk.h"
#include "accounts/ui/formgardesh.h"
#include "accounts/ui/formkif.h"
#include "accounts/ui/formlistkifpool.h"
#include "accounts/ui/formlisttamirkaran.h"
#include "accounts/ui/formtamirkaran.h"
#include "accounts/ui/ledgerstate.h"
#include "accounts/ui/recordgrid.h"
#include "accounts/wallet.h"
#include "accountsfixture.h"
#include "app/input/fields.h"
#include "core/sentences.h"
#include "data/database.h"
#include "screenfixture.h"
#include "typing.h"
#include "windowshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace fixture;

// Qt Test runs the private slots in the order of declaration. A slot ending in _data fills a
// table, and the slot of the same name then runs once per row. The class has no fields, so one row
// cannot leave anything behind for the next through it.
class TestCustomerScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listOpensOnNewest();
    void rightsGovernButtons_data();
    void rightsGovernButtons();
    void searchKeepsFilter_data();
    void searchKeepsFilter();
    void filterDialog();
    void walletKeepsCursor_data();
    void walletKeepsCursor();
    void editAndDelete_data();
    void editAndDelete();
    void emptyListDoesNothing();
    void pickerTakes_data();
    void pickerTakes();
    void walletHistory();
    void failedReadSaysRead_data();
    void failedReadSaysRead();
};

namespace {

// Searches the form's children at any depth. A wrong name ends the whole run through qFatal, so
// callers use the result without a null check.
QLineEdit* edit(QWidget* form, const char* name)
{
    auto* found = form->findChild<QLineEdit*>(QLatin1String(name));
    if (!found)
        qFatal("no edit %s", name);
    return found;
}

// Four customers; the second and fourth hold a balance.
void fourCustomers(TestEnv& env)
{
    // The order is part of the fixture. Tests address these customers by grid position and by id,
    // both counted from 1 in this order: record 2 is the one with 100000 and the phone number, and
    // id "3" is the customer that the delete rows work on.
    addAccount(env, AccountRow("رضا احمدی"));
    addAccount(env, AccountRow("احمد").wallet(100000).phone1("09120000000"));
    addAccount(env, AccountRow("مهدی"));
    addAccount(env, AccountRow("علی احمدزاده").wallet(5000));
}

// The list window of a user with every right, under a filter, over four
// customers unless told otherwise.
struct ListScreen
{
    // The members are built before this body runs, so the form already exists when the rights, the
    // filter and the customers are put in place. That works because tests call show() afterwards,
    // and showing is the step expected to pick them up.
    explicit ListScreen(int filter = 1, bool withCustomers = true) : filterChoice(filter)
    {
        env.state.Rights.fill(true);
        env.state.AccountListFilter = filter;
        if (withCustomers)
            fourCustomers(env);
    }
    // The order of the members matters: the form is constructed from env.ctx and filterChoice, so
    // both must come before it. Destruction goes the other way round, and the form is gone before
    // the environment it works on.
    TestEnv env;
    int filterChoice;
    FormTamirkaran form{env.ctx, filterChoice, nullptr};
};

// Reads the name column, model column 1, from top to bottom, so a comparison covers the order of
// the records as well as which ones are listed.
QStringList shownNames(RecordGrid* grid)
{
    QStringList names;
    for (int row = 0; row < grid->rowCount(); ++row)
        names << grid->model()->index(row, 1).data().toString();
    return names;
}

} // namespace

void TestCustomerScreens::listOpensOnNewest()
{
    ListScreen screen;
    FormTamirkaran& form = screen.form;
    // Text planted before show() must be gone after it, which proves that opening resets the
    // search.
    form.searchEdit()->setText("left over");
    form.show();

    QCOMPARE(form.windowTitle(), QStringLiteral("لیست مشتریان ثابت"));
    QCOMPARE(form.searchEdit()->text(), QString());
    RecordGrid* grid = form.grid();
    QCOMPARE(grid->rowCount(), 4);
    // Record numbers count from 1, so 4 is the last record, the customer added last.
    QCOMPARE(grid->recNo(), 4);
    const QStringList titles = {"کد", "نام مشتری", "موجودی کیف پول"};
    const QList<int> widths = {100, 500, 150};
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), titles.at(column));
        QCOMPARE(grid->columnWidth(column), widths.at(column));
    }
    // Model rows count from 0, so row 3 is record 4. Its balance is expected as the fixture stored
    // it, without a thousands separator.
    QCOMPARE(grid->model()->index(3, 2).data().toString(), QStringLiteral("5000"));

    // Tab leaves the list for its buttons, which have no keys of their own.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus can be read reliably only in an active window, hence the wait just before.
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(tabStops(1), QStringList{"SpeedButton5"});
}

void TestCustomerScreens::rightsGovernButtons_data()
{
    // Rights are numbered from 1 here, while the array in the shared state starts at 0; the test
    // subtracts one.
    QTest::addColumn<int>("withheld");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("add") << 13 << QStringList{"SpeedButton5"};
    QTest::newRow("edit") << 14 << QStringList{"SpeedButton6"};
    QTest::newRow("delete") << 15 << QStringList{"SpeedButton7"};
    // One right covers two buttons, so withholding it must disable both.
    QTest::newRow("wallet and its history") << 16 << QStringList{"SpeedButton1", "SpeedButton3"};
}

void TestCustomerScreens::rightsGovernButtons()
{
    QFETCH(int, withheld);
    QFETCH(QStringList, controls);
    ListScreen screen;
    TestEnv& env = screen.env;
    FormTamirkaran& form = screen.form;
    // Taken away after the form is built but before it is shown, so show() has to apply it.
    env.state.Rights[size_t(withheld - 1)] = false;
    form.show();
    // Each button must be disabled exactly when the row lists it. SpeedButton2 is in no row, so it
    // must stay enabled whichever right is withheld.
    for (const char* name :
         {"SpeedButton5", "SpeedButton6", "SpeedButton7", "SpeedButton1", "SpeedButton3", "SpeedButton2"})
        QCOMPARE(button(&form, name)->isEnabled(), !controls.contains(QLatin1String(name)));
}

// The found column is the listed column reduced to names containing the typed letters. Under
// filter 3, for example, two customers are listed and the search leaves one; a search that dropped
// the filter would also bring back the two customers holding a balance.
void TestCustomerScreens::searchKeepsFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("all") << 1 << QStringList{"رضا احمدی", "احمد", "مهدی", "علی احمدزاده"}
                         << QStringList{"رضا احمدی", "احمد", "علی احمدزاده"};
    QTest::newRow("with balance") << 2 << QStringList{"احمد", "علی احمدزاده"}
                                  << QStringList{"احمد", "علی احمدزاده"};
    QTest::newRow("without balance") << 3 << QStringList{"رضا احمدی", "مهدی"} << QStringList{"رضا احمدی"};
}

void TestCustomerScreens::searchKeepsFilter()
{
    QFETCH(int, filter);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, found);
    ListScreen screen(filter);
    FormTamirkaran& form = screen.form;
    form.show();
    QCOMPARE(shownNames(form.grid()), listed);

    // The letters come from the middle of the names, so a match on the beginning of a name would
    // find nothing.
    typeKeys(form.searchEdit(), "حمد");

    QCOMPARE(shownNames(form.grid()), found);
    // Opening puts the cursor on the last record, but a search puts it on the first match.
    QCOMPARE(form.grid()->recNo(), 1);
}

void TestCustomerScreens::filterDialog()
{
    ListScreen screen;
    TestEnv& env = screen.env;
    FormTamirkaran& form = screen.form;
    // The lambda below captures these two by reference, so changing them between calls changes
    // what the next opening of the dialog does.
    int choose = 2;
    bool apply = true;
    QList<bool> checkedOnOpen;
    ModalDriver driver;
    const auto chooseFilter = [&] {
        driver.expect("Formlist_kifpool", [&](QDialog& dialog) {
            auto& filterDialog = dynamic_cast<Formlist_kifpool&>(dialog);
            // The radios are recorded before one is clicked, three flags per opening, nine after
            // the three openings.
            for (int radio = 1; radio <= 3; ++radio)
                checkedOnOpen << filterDialog.radio(radio)->isChecked();
            filterDialog.radio(choose)->click();
            button(&filterDialog, apply ? "SpeedButton5" : "SpeedButton6")->click();
        });
        button(&form, "SpeedButton2")->click();
    };
    form.show();

    chooseFilter();
    QCOMPARE(env.state.AccountListFilter, 2);
    QCOMPARE(shownNames(form.grid()), (QStringList{"احمد", "علی احمدزاده"}));

    choose = 3;
    // The second opening clicks radio 3 but leaves by the other button, so the filter in the state
    // and the listed names must stay those of filter 2.
    apply = false;
    chooseFilter();
    QCOMPARE(env.state.AccountListFilter, 2);
    QCOMPARE(shownNames(form.grid()), (QStringList{"احمد", "علی احمدزاده"}));

    chooseFilter();
    QCOMPARE(driver.problems, QStringList());
    // The flags read in threes: radio 1 at first, radio 2 after it was applied, and radio 3 at the
    // last opening. The last group shows that the dialog reopens on the radio clicked before, even
    // though that choice was not applied and the list still uses filter 2.
    QCOMPARE(checkedOnOpen, (QList<bool>{true, false, false, false, true, false, false, false, true}));
}

// The customer starts with 100000 stored as the plain text "100000". A row with a message expects
// a refusal, which leaves both the number and that text alone. A row without one expects the text
// to be written anew: 100000 + 25000 gives "125,000", and a balance of zero gives an empty text.
void TestCustomerScreens::walletKeepsCursor_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("raise by 25000") << "25000" << true << qint64(125000) << "125,000" << QStringList{};
    QTest::newRow("lower to zero") << "100000" << false << qint64(0) << "" << QStringList{};
    QTest::newRow("one toman below zero") << "100001" << false << qint64(100000) << "100000"
                                          << QStringList{"بیش از کیف پول نمیتوانید از حساب مشتری کسر کنید"};
    // An empty amount is accepted as zero. The balance stays 100000, but its text changes from
    // "100000" to "100,000", which tells this case from a refusal.
    QTest::newRow("empty amount") << "" << true << qint64(100000) << "100,000" << QStringList{};
    QTest::newRow("not a number") << "10%" << true << qint64(100000) << "100000"
                                  << QStringList{"لطفا مبلغ را فقط با رقم و به صورت عدد صحیح وارد نمایید"};
}

void TestCustomerScreens::walletKeepsCursor()
{
    QFETCH(QString, amount);
    QFETCH(bool, raise);
    QFETCH(qint64, balance);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    ListScreen screen;
    TestEnv& env = screen.env;
    FormTamirkaran& form = screen.form;
    bool stayedOpen = false;
    ModalDriver driver;
    driver.expect("Formkif", [&](QDialog& dialog) {
        auto& kif = dynamic_cast<Formkif&>(dialog);
        // The dialog names the customer and the balance, and its buttons say what they do.
        QCOMPARE(kif.windowTitle(), QStringLiteral("کیف پول احمد"));
        QCOMPARE(kif.findChild<QLabel*>("Label3")->text(),
                 QStringLiteral("مشتری ثابت: احمد     موجودی کیف پول: 100,000 تومان"));
        QCOMPARE(button(&kif, "SpeedButton5")->text(), QStringLiteral("افزودن به کیف"));
        QCOMPARE(button(&kif, "SpeedButton6")->text(), QStringLiteral("کسر از کیف"));
        QCOMPARE(kif.amountEdit()->text(), QString());
        saveWindowShot(kif, "Formkif");
        kif.amountEdit()->setText(amount);
        button(&kif, raise ? "SpeedButton5" : "SpeedButton6")->click();
        // An accepted amount closes the dialog during the click, while a refused one leaves it
        // open. An open dialog has to be rejected here, or the click that opened it would not
        // return.
        stayedOpen = kif.isVisible();
        if (stayedOpen)
            kif.reject();
    });
    form.show();
    // The list opens on record 4. Moving to 2 makes the later cursor check meaningful, since a
    // reload that jumped to the newest record would show.
    form.grid()->setRecNo(2);

    button(&form, "SpeedButton1")->click();

    QVERIFY(driver.done());
    // This is the balance text from before the change, in its stored form. It stays "100000" even
    // in the rows where the wallet itself ends at another sum.
    QCOMPARE(env.state.WalletAmountText, QStringLiteral("100000"));
    // The dialog stays open exactly when a message was shown.
    QCOMPARE(stayedOpen, !messages.isEmpty());
    QCOMPARE(env.messages.shown, messages);
    QCOMPARE(form.grid()->recNo(), 2);
    QCOMPARE(form.grid()->current("name"), QStringLiteral("احمد"));
    // Number and text are checked separately because they are separate columns, and a row may
    // change the text while the number stays the same.
    QCOMPARE(form.grid()->current("amount").toLongLong(), balance);
    QCOMPARE(form.grid()->current("str_amount"), shown);
}

void TestCustomerScreens::editAndDelete_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("recNo");
    QTest::newRow("rename") << "edit"
                            << "احمد رضایی" << QStringList{}
                            << QStringList{"رضا احمدی", "احمد رضایی", "مهدی", "علی احمدزاده"} << 3;
    // The new name belongs to record 3, so the save must be refused and both names stay as they
    // were.
    QTest::newRow("rename to another's name")
        << "edit"
        << "مهدی" << QStringList{AccountCustomers::kDuplicate}
        << QStringList{"رضا احمدی", "احمد", "مهدی", "علی احمدزاده"} << 3;
    // Record 3 is deleted from four. The fourth customer moves up, so the cursor is expected on
    // record 3 again, now the last one.
    QTest::newRow("delete") << "delete"
                            << "" << QStringList{} << QStringList{"رضا احمدی", "احمد", "علی احمدزاده"} << 3;
    QTest::newRow("delete with a job") << "delete job"
                                       << "" << QStringList{AccountCustomers::kHasJobs}
                                       << QStringList{"رضا احمدی", "احمد", "مهدی", "علی احمدزاده"} << 3;
}

void TestCustomerScreens::editAndDelete()
{
    QFETCH(QString, action);
    QFETCH(QString, newName);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, names);
    QFETCH(int, recNo);
    ListScreen screen;
    TestEnv& env = screen.env;
    FormTamirkaran& form = screen.form;
    // The job belongs to customer id 3, the record that the delete rows select, and it is what
    // makes the deletion refused.
    if (action == "delete job")
        addJob(env, JobRow::priced(1000).account("3", "مهدی"));
    QStringList opened;
    QString retyped;
    QString selected;
    ModalDriver driver;
    // Only the edit action opens a dialog. Deleting asks its question through env.messages, so no
    // handler is registered for it.
    if (action == "edit")
        driver.expect("FormAddTK", [&](QDialog& dialog) {
            auto& customer = dynamic_cast<FormAddTK&>(dialog);
            opened << edit(&customer, "Edit1")->text() << edit(&customer, "Edit2")->text();
            edit(&customer, "Edit1")->setText(newName);
            // Saved from the last field, as Enter does.
            edit(&customer, "Edit3")->setFocus();
            button(&customer, "SpeedButton5")->click();
            // Read right after the click, while a refused save still has the dialog open.
            // focusWidget() gives the child that has the focus within this window and may be null,
            // hence the guard.
            retyped = customer.focusWidget() ? customer.focusWidget()->objectName() : QString();
            selected = edit(&customer, "Edit1")->selectedText();
            // A successful save has closed the dialog already; after a refused one it must be
            // closed here so that the outer click can return.
            if (customer.isVisible())
                customer.reject();
        });
    form.show();
    form.grid()->setRecNo(action == "edit" ? 2 : 3);
    // The yes is queued before the click because the delete question is asked and answered while
    // the click is running.
    env.messages.answers = {true};

    button(&form, action == "edit" ? "SpeedButton6" : "SpeedButton7")->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.problems, QStringList());

    if (action == "edit")
        QCOMPARE(opened, (QStringList{"احمد", "09120000000"}));
    // A name refused as another customer's is selected for typing again.
    if (action == "edit" && !messages.isEmpty()) {
        QCOMPARE(retyped, QStringLiteral("Edit1"));
        QCOMPARE(selected, newName);
    }
    QCOMPARE(env.messages.shown, messages);
    // The question is expected in both delete rows, so the refusal because of a job comes after
    // the user has agreed, not in place of the question.
    if (action != "edit")
        QCOMPARE(env.messages.asked, QStringList{"آیا میخواهید این اطلاعات را حذف کنید؟\nمشتری ثابت مهدی"});
    QCOMPARE(shownNames(form.grid()), names);
    // An edit starts on record 2 and must return there, whether it was saved or refused.
    QCOMPARE(form.grid()->recNo(), action == "edit" ? 2 : recNo);
}

void TestCustomerScreens::emptyListDoesNothing()
{
    ListScreen screen(1, false);
    TestEnv& env = screen.env;
    FormTamirkaran& form = screen.form;
    ModalDriver driver;
    form.show();
    // These four buttons act on the current record. With no record they stay enabled but must open
    // no dialog and ask nothing, and the driver has been told to expect none.
    for (const char* name : {"SpeedButton6", "SpeedButton7", "SpeedButton1", "SpeedButton3"})
        button(&form, name)->click();
    QCOMPARE(driver.problems, QStringList());
    QVERIFY(env.messages.asked.isEmpty());

    // Adding needs no current record, so its dialog must still open on an empty list.
    driver.expect("FormAddTK", [](QDialog& dialog) { dialog.reject(); });
    button(&form, "SpeedButton5")->click();
    QVERIFY(driver.done());
}

// The picker opens on its newest record, so without a search the second customer is taken. The
// search in the first row matches both names and moves the cursor to the first match, so the
// shorter name is taken instead. The last row matches nobody and must take nothing.
void TestCustomerScreens::pickerTakes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("picked");
    QTest::newRow("button, after a search") << "button"
                                            << "علی"
                                            << "علی";
    QTest::newRow("double click") << "double click"
                                  << ""
                                  << "علی رضایی";
    QTest::newRow("typed key") << "key"
                               << ""
                               << "علی رضایی";
    QTest::newRow("enter") << "enter"
                           << ""
                           << "علی رضایی";
    QTest::newRow("no match") << "button"
                              << "قلی"
                              << "";
}

void TestCustomerScreens::pickerTakes()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    TestEnv env;
    addAccount(env, AccountRow("علی"));
    addAccount(env, AccountRow("علی رضایی"));
    // A name left from an earlier pick must be cleared by showing the window; otherwise closing it
    // without a choice would look like a pick.
    env.state.PickedAccountName = "left over";
    Formlist_tamirkaran picker(env.ctx, nullptr);
    picker.show();
    QCOMPARE(env.state.PickedAccountName, QString());
    QCOMPARE(picker.grid()->recNo(), 2);
    QCOMPARE(picker.grid()->columnWidth(0), 100);
    QCOMPARE(picker.grid()->columnWidth(1), 650);
    if (!typed.isEmpty())
        typeKeys(picker.searchEdit(), typed);

    // The double click is raised as the grid's own signal with the current index, so it does not
    // depend on where a row is painted. The "key" row types the letter A, since a plain key must
    // take the record just as Enter does.
    if (how == "button")
        button(&picker, "SpeedButton1")->click();
    else if (how == "double click")
        Q_EMIT picker.grid()->doubleClicked(picker.grid()->currentIndex());
    else
        QTest::keyClick(picker.grid(), how == "enter" ? Qt::Key_Return : Qt::Key_A);

    QCOMPARE(env.state.PickedAccountName, picked);
    // The window closes only when a name was taken; with no match it stays open for another
    // search.
    QCOMPARE(picker.isVisible(), picked.isEmpty());
}

// What the history shows of one customer: its own wallet movements, newest last.
void TestCustomerScreens::walletHistory()
{
    ListScreen screen;
    TestEnv& env = screen.env;
    FormTamirkaran& form = screen.form;
    setUserOf(env.sql(), "مینا");
    // Brings this wallet from 100000 to 125000, the balance expected in the first row of the
    // history.
    QCOMPARE(wallet::raiseOrLower(env.sql(), "2", "25,000", +1), wallet::Outcome::Done);
    // A movement of another customer, which must not turn up in the rows compared below.
    QCOMPARE(wallet::raiseOrLower(env.sql(), "4", "1,000", -1), wallet::Outcome::Done);
    const QString job = addJob(env, JobRow::priced(90000).account("2", "احمد"));
    // The booking is made from the shared state, so the fields are filled by hand as a payments
    // window would find them. The wallet sum has to match the 125000 reached above, and paying
    // 50000 from it leaves 75000.
    env.state.SelectedId = job;
    env.state.SelectedAccountId = "2";
    env.state.JobPrice = 90000;
    env.state.AccountWallet = 125000;
    env.state.PaymentKind = payments::FromWallet;
    env.state.EditMode = 1;
    // add() returns a refusal when it does not book, so the negated result means that the payment
    // went through.
    QVERIFY(!payments::Ledger(env.sql()).add(ledgerstate::booking(env.state, "50,000", "1403/08/18")));
    QVector<QStringList> rows;
    QString title;
    ModalDriver driver;
    driver.expect("FormGardesh", [&](QDialog& dialog) {
        auto& history = dynamic_cast<FormGardesh&>(dialog);
        title = history.windowTitle();
        const QAbstractItemModel* table = history.table()->model();
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            // Starts at column 2; the first two columns are not part of the comparison.
            for (int column = 2; column < table->columnCount(); ++column)
                cells << table->index(row, column).data().toString();
            rows << cells;
        }
        saveWindowShot(history, "FormGardesh");
        history.reject();
    });
    form.show();
    form.grid()->setRecNo(2);

    button(&form, "SpeedButton3")->click();

    QVERIFY(driver.done());
    QCOMPARE(title, QStringLiteral("گردش کیف پول احمد"));
    const QString code =
        scalar(env.sql(), "select code from TableTamirat where id=:j", {{"j", job}}).toString();
    // The raise belongs to no job and has an empty code, while the payment carries the code of its
    // job. The expected payment includes U+200E, the left-to-right mark that keeps the minus sign
    // in front of the digits within right-to-left text.
    QCOMPARE(rows, (QVector<QStringList>{{"مینا", "", "افزایش کیف پول", "25,000", "125,000"},
                                         {"مینا", code, "پرداخت از کیف", "\u200E-50,000", "75,000"}}));
}

void TestCustomerScreens::failedReadSaysRead_data()
{
    QTest::addColumn<bool>("picker");
    QTest::newRow("account customer list") << false;
    QTest::newRow("picker") << true;
}

void TestCustomerScreens::failedReadSaysRead()
{
    QFETCH(bool, picker);
    ListScreen screen;
    TestEnv& env = screen.env;
    // With the customers' table renamed, reading it fails in the database itself. Both windows
    // exist in both rows, but only one is shown, and the expected list holds a single message, so
    // building a window must report nothing.
    env.exec("alter table TableTamirkar rename to Gone");
    Formlist_tamirkaran pickerForm(env.ctx, nullptr);
    if (picker)
        pickerForm.show();
    else
        screen.form.show();
    QCOMPARE(env.messages.shown, QStringList{sentences::kReadFailed});
}

// Creates the QApplication that widgets need. The moc output is included after it because the
// Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestCustomerScreens)
#include "tst_customerscreens.moc"

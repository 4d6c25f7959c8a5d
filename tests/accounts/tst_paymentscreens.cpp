/*
 * Drives the payment windows as a clerk would, by clicks and keys, and checks what they show, what
 * they leave in the shared state and what reaches the database. The payments list opens the entry
 * dialog for a new payment, and the list, title, balance line and shared sums must be up to date
 * once it closes. The transfer dialog only leaves a chosen sum in the state. Dialogs opened by a
 * click block that click, so a ModalDriver callback has to be registered beforehand; messages and
 * answers go through the test environment instead of real boxes.
 */
#include "accounts/payments.h"
#include "accounts/settlement.h"
#include "accounts/ui/formaddprice.h"
#include "accounts/ui/formprice.h"
#include "accounts/ui/formresultprice.h"
#include "accounts/ui/recordgrid.h"
#include "accountsfixture.h"
#include "app/input/fields.h"
#include "core/money.h"
#include "core/sentences.h"
#include "modaldriver.h"
#include "screenfixture.h"
#include "typing.h"
#include "windowshot.h"

#include <QLabel>
#include <memory>
#include <numeric>

#include <QToolButton>
#include <QtTest>

using namespace fixture;

// The tests name widgets by object name, such as SpeedButton5, so renaming one in a form breaks
// them even when the screen looks the same.
class TestPaymentScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userTypeButtons_data();
    void userTypeButtons();
    void listAndTitle_data();
    void listAndTitle();
    void walletPayment_data();
    void walletPayment();
    void entryNamesItsKind_data();
    void entryNamesItsKind();
    void windowOpenAcrossMidnightBooksNewDay();
    void refusalShowsOtherCounterBooking();
    void otherCountersBookingShowsInOpenWindow();
    void deletingWalletPaymentGivesItBack();
    void failedDeletionIsReported();
    void entryEnterOrder();
    void transfer_data();
    void transfer();
    void registered();
    void rowKinds();
    void escapeDoesNotClose_data();
    void escapeDoesNotClose();
    void tabWalksTheButtonsInOrder();
    void failedReadSaysRead();
};

namespace {

// A job of an account customer as the register hands it to the payments window.
QString prepareJob(TestEnv& env, qint64 price, qint64 wallet, QList<qint64> paid = {})
{
    const QString account = addAccount(env, AccountRow("تعمیرکار").wallet(wallet));
    // The window title shows the wallet's text, so the stored text is given the same grouped
    // digits as the state.
    env.exec("update TableTamirkar set str_amount=:s", {{"s", money::text(wallet)}});
    const QString job = addJob(env, JobRow::priced(price).account(account, "تعمیرکار"));
    for (qint64 amount : paid)
        addPayment(env, PaymentRow(job).kind(payments::Received).amount(amount).on("1403/08/01"));
    env.state.SelectedId = job;
    env.state.SelectedAccountId = account;
    env.state.JobPrice = price;
    env.state.AccountWallet = wallet;
    env.state.AccountWalletText = money::text(wallet);
    env.state.CurrentUserType = "admin";
    return job;
}

} // namespace

// Receiving money and paying from the wallet are open to both user types. Giving a discount and
// deleting a payment are kept for the admin.
void TestPaymentScreens::userTypeButtons_data()
{
    QTest::addColumn<QString>("userType");
    QTest::addColumn<bool>("mayCorrect");
    QTest::newRow("admin") << "admin" << true;
    QTest::newRow("user") << "user" << false;
}

void TestPaymentScreens::userTypeButtons()
{
    QFETCH(QString, userType);
    QFETCH(bool, mayCorrect);
    TestEnv env;
    prepareJob(env, 1000, 0);
    // Must be set before the form is built, and after prepareJob, which makes the user an admin.
    env.state.CurrentUserType = userType;
    FormPrice form(env.ctx, nullptr);
    form.show();
    QCOMPARE(button(&form, "SpeedButton5")->isEnabled(), true);
    QCOMPARE(button(&form, "SpeedButton2")->isEnabled(), true);
    QCOMPARE(button(&form, "SpeedButton6")->isEnabled(), mayCorrect);
    QCOMPARE(button(&form, "SpeedButton1")->isEnabled(), mayCorrect);
    QCOMPARE(button(&form, "SpeedButton6")->text(), QStringLiteral("تخفیف به مشتری"));
    QCOMPARE(button(&form, "SpeedButton1")->text(), QStringLiteral(" حذف پرداختی"));
}

void TestPaymentScreens::listAndTitle_data()
{
    QTest::addColumn<qint64>("wallet");
    QTest::addColumn<QList<qint64>>("paid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("balance");
    // The plain title stands for an empty wallet, and the balance line writes out a 0 instead of
    // leaving a gap.
    QTest::newRow("no wallet, no rows")
        << qint64(0) << QList<qint64>{} << "دریافت مبلغ"
        << "مبلغ تعمیر: 10,000 تومان     پرداخت شده: 0 تومان     مانده: 10,000 تومان";
    // 1,000 and 2,500 make 3,500 paid, which leaves 6,500 of the 10,000.
    QTest::newRow("wallet and two rows")
        << qint64(70000) << QList<qint64>{1000, 2500} << "موجودی کیف پول این تعمیرکار: 70,000 تومان "
        << "مبلغ تعمیر: 10,000 تومان     پرداخت شده: 3,500 تومان     مانده: 6,500 تومان";
}

void TestPaymentScreens::listAndTitle()
{
    QFETCH(qint64, wallet);
    QFETCH(QList<qint64>, paid);
    QFETCH(QString, title);
    QFETCH(QString, balance);
    TestEnv env;
    // A payment on another job must not show up in the list, the balance or the paid sum; each
    // would be off by 9,000 or one row.
    const QString other = addJob(env, JobRow::priced(9000));
    addPayment(env, PaymentRow(other).kind(payments::Received).amount(9000).on("1403/08/01"));
    prepareJob(env, 10000, wallet, paid);
    FormPrice form(env.ctx, nullptr);
    form.show();

    QCOMPARE(form.windowTitle(), title);
    RecordGrid* grid = form.grid();
    QCOMPARE(grid->objectName(), QStringLiteral("DBGrid1"));
    QCOMPARE(grid->rowCount(), paid.size());
    // The window opens on the last row. Record numbers count from 1, so an empty list gives 0.
    QCOMPARE(grid->recNo(), int(paid.size()));
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("تاریخ پرداخت"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نوع پرداخت"));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("مبلغ پرداختی"));
    QCOMPARE(form.balance()->text(), balance);
    qint64 sum = 0;
    for (qint64 amount : paid)
        sum += amount;
    // Opening the window also refreshes the shared paid sum, which prepareJob did not set.
    QCOMPARE(env.state.JobPaidSum, sum);
}

// The proposed amount is the smaller of wallet and debt. With 200,000 as the price, a wallet of
// 80,000 proposes 80,000 and one of 500,000 proposes 200,000; with 150,000 already paid the
// proposal drops to 50,000.
void TestPaymentScreens::walletPayment_data()
{
    QTest::addColumn<qint64>("wallet");
    QTest::addColumn<QList<qint64>>("paid");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<qint64>("walletAfter");
    QTest::newRow("whole wallet") << qint64(80000) << QList<qint64>{} << "80,000"
                                  << "دریافت مبلغ" << QStringList{} << qint64(0);
    QTest::newRow("more in the wallet than owed")
        << qint64(500000) << QList<qint64>{} << "200,000"
        << "موجودی کیف پول این تعمیرکار: 300,000 تومان " << QStringList{} << qint64(300000);
    QTest::newRow("part already paid")
        << qint64(500000) << QList<qint64>{150000} << "50,000"
        << "موجودی کیف پول این تعمیرکار: 450,000 تومان " << QStringList{} << qint64(450000);
    // With nothing to draw on, the field stays blank instead of showing 0, and saving it is
    // refused as a missing amount.
    QTest::newRow("empty wallet") << qint64(0) << QList<qint64>{} << ""
                                  << "دریافت مبلغ" << QStringList{payments::kNoAmount} << qint64(0);
}

void TestPaymentScreens::walletPayment()
{
    QFETCH(qint64, wallet);
    QFETCH(QList<qint64>, paid);
    QFETCH(QString, proposed);
    QFETCH(QString, titleAfter);
    QFETCH(QStringList, messages);
    QFETCH(qint64, walletAfter);
    TestEnv env;
    prepareJob(env, 200000, wallet, paid);
    env.state.SelectedJobCode = "1400";
    env.state.SelectedAccountName = "تعمیرکار";
    FormPrice form(env.ctx, nullptr);
    // The entry is gone once the click returns, so its texts are copied out here while it is open.
    QString shownAmount, shownDate, title, about, amountLabel;
    ModalDriver driver;
    driver.expect("FormAddPrice", [&](QDialog& dialog) {
        // A cast to a reference throws if another dialog type opened, which is clearer than a
        // crash on a null pointer.
        auto& entry = dynamic_cast<FormAddPrice&>(dialog);
        shownAmount = entry.amountEdit()->text();
        shownDate = entry.datePicker()->text();
        title = entry.windowTitle();
        about = entry.findChild<QLabel*>("Label4")->text();
        amountLabel = entry.findChild<QLabel*>("Label1")->text();
        saveWindowShot(entry, QStringLiteral("FormAddPrice-wallet-%1").arg(wallet));
        button(&entry, "SpeedButton5")->click();
        // A refused entry stays open. Without this reject the modal loop would keep running and
        // the click on the payments window would not return.
        if (entry.isVisible())
            entry.reject();
    });
    form.show();

    button(&form, "SpeedButton2")->click();
    QVERIFY(driver.done());

    // The entry says it pays from the wallet, whose wallet, what it holds and what is owed.
    QCOMPARE(title, QStringLiteral("پرداخت از کیف پول — کار 1400"));
    QCOMPARE(amountLabel, QStringLiteral("مبلغ برداشت از کیف:"));
    const qint64 paidBefore = std::accumulate(paid.begin(), paid.end(), qint64(0));
    // The amounts are looked up within the text, which leaves the wording around them free. The
    // debt named is the one before this payment, for instance 50,000 when 150,000 was paid.
    QVERIFY2(about.contains("تعمیرکار") && about.contains(money::textOrZero(wallet) + " تومان") &&
                 about.contains(money::textOrZero(200000 - paidBefore) + " تومان"),
             qPrintable(about));
    QCOMPARE(shownAmount, proposed);
    // The date comes from the environment's clock, so it does not depend on the day the test runs.
    QCOMPARE(shownDate, QStringLiteral("1403/08/18"));
    QCOMPARE(env.messages.shown, messages);
    QCOMPARE(form.windowTitle(), titleAfter);
    // A message means the entry was refused, so the list grows by a row only when none was shown.
    QCOMPARE(form.grid()->rowCount(), paid.size() + (messages.isEmpty() ? 1 : 0));
    // What the job gains is what the wallet lost: 500,000 - 300,000 adds 200,000 to the paid sum.
    QCOMPARE(env.state.JobPaidSum, paidBefore + wallet - walletAfter);
    QCOMPARE(number(env, "select amount from TableTamirkar"), walletAfter);
}

// The same entry dialog serves these kinds, and only its wording tells the clerk which one is
// being booked.
void TestPaymentScreens::entryNamesItsKind_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("amountLabel");
    QTest::addColumn<QString>("dateLabel");
    QTest::newRow("money received") << "SpeedButton5"
                                    << "دریافت مبلغ — کار 7"
                                    << "مبلغ دریافتی:"
                                    << "تاریخ دریافت:";
    QTest::newRow("discount") << "SpeedButton6"
                              << "تخفیف به مشتری — کار 7"
                              << "مبلغ تخفیف:"
                              << "تاریخ تخفیف:";
}

void TestPaymentScreens::entryNamesItsKind()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, amountLabel);
    QFETCH(QString, dateLabel);
    TestEnv env;
    prepareJob(env, 1000, 0);
    env.state.SelectedJobCode = "7";
    FormPrice form(env.ctx, nullptr);
    QStringList seen;
    // Starts as true, so the last check fails if the callback does not run. The wallet line must
    // be hidden for kinds that do not draw on the wallet.
    bool walletShown = true;
    ModalDriver driver;
    driver.expect("FormAddPrice", [&](QDialog& dialog) {
        seen << dialog.windowTitle() << dialog.findChild<QLabel*>("Label1")->text()
             << dialog.findChild<QLabel*>("Label3")->text();
        walletShown = dialog.findChild<QLabel*>("Label4")->isVisible();
        saveWindowShot(dialog, "FormAddPrice-" + button);
        // Closed without saving, since only the wording is of interest.
        dialog.reject();
    });
    form.show();

    // The local column named button hides the helper function of that name, so the helper needs
    // its namespace.
    fixture::button(&form, qPrintable(button))->click();
    QVERIFY(driver.done());

    QCOMPARE(seen, (QStringList{title, amountLabel, dateLabel}));
    QVERIFY(!walletShown);
}

// The window was opened before midnight and left open: the payment booked
// after it carries the new day, in the entry, the payment row and the journal.
void TestPaymentScreens::windowOpenAcrossMidnightBooksNewDay()
{
    TestEnv env;
    // Thirty seconds before midnight. The clock has to be set before the window is built, so that
    // a date remembered at opening would be the old one.
    env.clock.current = QDateTime(QDate(2024, 11, 8), QTime(23, 59, 30));
    const QString job = prepareJob(env, 200000, 0);
    FormPrice form(env.ctx, nullptr);
    QString shownDate;
    ModalDriver driver;
    driver.expect("FormAddPrice", [&](QDialog& dialog) {
        auto& entry = dynamic_cast<FormAddPrice&>(dialog);
        shownDate = entry.datePicker()->text();
        entry.amountEdit()->setText(QStringLiteral("50,000"));
        // Saving closes the entry when it is accepted, so no reject is needed to end the modal
        // loop.
        button(&entry, "SpeedButton5")->click();
    });
    form.show();

    // Sixty seconds on from 23:59:30 is 00:00:30 of the next day, 1403/08/19. The entry is opened
    // after that and has to ask the clock again.
    env.clock.advance(60);
    button(&form, "SpeedButton5")->click();
    QCOMPARE(driver.problems, QStringList());

    QCOMPARE(shownDate, QStringLiteral("1403/08/19"));
    QCOMPARE(env.messages.shown, QStringList());
    QSqlQuery paid = env.exec("select ddate, dd from TablePrice where id_tamirat=:job", {{"job", job}});
    QVERIFY(paid.next());
    QCOMPARE(paid.value(0).toString(), QStringLiteral("1403/08/19"));
    QCOMPARE(paid.value(1).toLongLong(), 14030819);
    // The journal row is found by job and amount. Its time is checked as well, because the new day
    // with a time before midnight would put the payment almost a day late.
    QSqlQuery journaled = env.exec(
        "select ddate, ttime from TableRooznameh where id_tamirat=:job and price=50000", {{"job", job}});
    QVERIFY(journaled.next());
    QCOMPARE(journaled.value(0).toString(), QStringLiteral("1403/08/19"));
    QCOMPARE(journaled.value(1).toString(), QStringLiteral("00:00:30"));
}

// Another counter booked on the job while this window was open: the entry is
// refused, and the window then shows what that counter booked.
void TestPaymentScreens::refusalShowsOtherCounterBooking()
{
    TestEnv env;
    const QString job = prepareJob(env, 200000, 0);
    FormPrice form(env.ctx, nullptr);
    ModalDriver driver;
    driver.expect("FormAddPrice", [&](QDialog& dialog) {
        auto& entry = dynamic_cast<FormAddPrice&>(dialog);
        entry.amountEdit()->setText(QStringLiteral("100,000"));
        button(&entry, "SpeedButton5")->click();
        // The refused entry is still open and has to be dismissed by hand, or the click that
        // opened it would not return.
        entry.reject();
    });
    form.show();
    // Written straight to the table after the window was shown, so the window still believes
    // 200,000 is owed. Only 50,000 is, and the 100,000 typed above is too much.
    addPayment(env, PaymentRow(job).kind(payments::Received).amount(150000).on("1403/08/01"));

    button(&form, "SpeedButton5")->click();

    QVERIFY(driver.done());
    QCOMPARE(env.messages.shown, QStringList{payments::kAboveOwed});
    // The one row is the other counter's, as the refused entry added none. The window therefore
    // reads the list again after a refusal too.
    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(
        form.balance()->text(),
        QStringLiteral("مبلغ تعمیر: 200,000 تومان     پرداخت شده: 150,000 تومان     مانده: 50,000 تومان"));
}

// On a server the open window shows another counter's booking on its job by
// itself; one on another job leaves it as it was.
void TestPaymentScreens::otherCountersBookingShowsInOpenWindow()
{
    // Elsewhere there is no second counter to hear from, so the test is skipped instead of waiting
    // for a change that would not arrive.
    if (!testengine::onServer())
        QSKIP("counters see each other through a PostgreSQL server");
    TestEnv env;
    const QString otherJob = addJob(env, JobRow::priced(90000).account(QString(), QString()));
    const QString job = prepareJob(env, 200000, 0);
    FormPrice form(env.ctx, nullptr);
    form.show();
    QCOMPARE(form.grid()->rowCount(), 0);

    // A connection of its own, since a booking made on the window's connection would not show that
    // news travels between counters.
    Database other(QStringLiteral("other counter"));
    enginedetails::openAsAnotherCounter(env, other);
    const auto book = [&](const QString& jobId, qint64 amount) {
        // The rows become visible to the window's connection only with the commit, so it must come
        // after both the insert and the calculation for the job.
        Transaction tx(other.handle());
        runSql(other.handle(),
               "insert into TablePrice(id_tamirat, typeprice, ddate, dd, price, st_price)"
               " values (:j, 0, '1403/08/01', 14030801, :p, :p)",
               {{"j", jobId}, {"p", amount}});
        calcu(other.handle(), jobId);
        tx.commit();
    };
    // The other job is booked first; if its payment were taken for this job's, the list would show
    // the wrong row count or balance.
    book(otherJob, 90000);
    book(job, 150000);
    // The change arrives through the event loop, which this check keeps running for up to a
    // second. A plain compare would look too early.
    QTRY_COMPARE_WITH_TIMEOUT(form.grid()->rowCount(), 1, 1000);
    QCOMPARE(
        form.balance()->text(),
        QStringLiteral("مبلغ تعمیر: 200,000 تومان     پرداخت شده: 150,000 تومان     مانده: 50,000 تومان"));
}

void TestPaymentScreens::deletingWalletPaymentGivesItBack()
{
    TestEnv env;
    const QString job = prepareJob(env, 100000, 20000);
    addPayment(env, PaymentRow(job).kind(payments::Received).amount(30000).on("1403/08/01"));
    addPayment(env, PaymentRow(job).kind(payments::FromWallet).amount(50000).on("1403/08/01"));
    FormPrice form(env.ctx, nullptr);
    form.show();
    // The window opens on the last row, so the payment that would be deleted is the wallet one,
    // not the 30,000 received before it.
    QCOMPARE(form.grid()->current("st_price"), QStringLiteral("50000"));
    // The question must name the row about to go, by kind, amount and date. The text is built
    // before the deletion, while that row is still current.
    const QString doomed = QStringLiteral("%1 50000 تومان، %2")
                               .arg(form.grid()->current("kindname"), form.grid()->current("ddate"));
    // One answer for each click: the first says no and must leave both rows, the second says yes.
    env.messages.answers = {false, true};

    button(&form, "SpeedButton1")->click();
    QCOMPARE(form.grid()->rowCount(), 2);
    button(&form, "SpeedButton1")->click();

    QCOMPARE(env.messages.asked,
             QStringList(2, QStringLiteral("آیا میخواهید این اطلاعات را حذف کنید؟\n") + doomed));
    QCOMPARE(form.grid()->rowCount(), 1);
    // The 30,000 received stays, and the wallet rises from 20,000 to 70,000. The balance is also
    // 70,000, but for another reason: 100,000 less 30,000.
    QCOMPARE(env.state.JobPaidSum, 30000);
    QCOMPARE(env.state.AccountWallet, 70000);
    QCOMPARE(form.windowTitle(), QStringLiteral("موجودی کیف پول این تعمیرکار: 70,000 تومان "));
    QCOMPARE(number(env, "select mandeh from TableTamirat"), 70000);
}

void TestPaymentScreens::failedDeletionIsReported()
{
    TestEnv env;
    const QString job = prepareJob(env, 100000, 20000);
    addPayment(env, PaymentRow(job).kind(payments::FromWallet).amount(50000).on("1403/08/01"));
    // The settlement of the job is what fails, so the deletion breaks off partway. One message in
    // all also means that opening the window after this point reports nothing.
    failWrites(env, "TableTamirat", "UPDATE");
    FormPrice form(env.ctx, nullptr);
    form.show();
    env.messages.answers = {true};

    button(&form, "SpeedButton1")->click();

    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.shown.first().startsWith(QStringLiteral("خطا")));
    // The row stays listed and the shared wallet sum keeps its 20,000; showing the money as
    // returned would invite the clerk to spend it twice.
    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(env.state.AccountWallet, 20000);
}

void TestPaymentScreens::entryEnterOrder()
{
    TestEnv env;
    prepareJob(env, 1000, 0);
    // The payments window is not involved here, so the kind and mode it would hand over are set
    // directly, before the entry is prepared.
    env.state.PaymentKind = payments::Received;
    env.state.EditMode = 1;
    FormAddPrice entry(env.ctx, nullptr);
    entry.prepare(QString());
    entry.show();
    // No widget has the focus until the window is active, so the focus checks have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&entry));
    QCOMPARE(QApplication::focusWidget(), entry.amountEdit());
    QTest::keyClicks(entry.amountEdit(), "1500");
    // Digits are grouped while they are typed, before the field is left.
    QCOMPARE(entry.amountEdit()->text(), QStringLiteral("1,500"));

    QTest::keyClick(entry.amountEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), entry.datePicker());
    // Enter on the date, the last field, saves. 1,500 is above the 1,000 owed, so the entry stays
    // open and the focus returns to the amount to be corrected.
    QTest::keyClick(entry.datePicker(), Qt::Key_Return);

    QCOMPARE(env.messages.shown, QStringList{payments::kAboveOwed});
    QCOMPARE(QApplication::focusWidget(), entry.amountEdit());
    QVERIFY(entry.isVisible());
    QCOMPARE(number(env, "select count(*) from TablePrice"), 0);
}

// A null `typed` leaves the proposed sum in place. `chosen` is what the shared state must hold
// afterwards, 0 when nothing is to be transferred.
void TestPaymentScreens::transfer_data()
{
    QTest::addColumn<bool>("walkIn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<qint64>("chosen");
    QTest::addColumn<QString>("message");
    // F2 in the amount transfers as the button does.
    QTest::addColumn<bool>("byF2");
    QTest::newRow("proposed sum") << false << QString() << true << qint64(150000) << "" << false;
    QTest::newRow("proposed sum, F2") << false << QString() << true << qint64(150000) << "" << true;
    QTest::newRow("part of it") << false << "60000" << true << qint64(60000) << "" << false;
    // One more than the 150,000 that may go back. The dialog must stay open and leave no sum
    // behind for the caller to book.
    QTest::newRow("one toman more, F2")
        << false << "150001" << false << qint64(0)
        << "بیش از مبلغ پرداخت شده را نمیتوانید به کیف پول تعمیرکار انتقال دهید" << true;
    QTest::newRow("not a number") << false << "15%" << false << qint64(0)
                                  << "لطفا مبلغ را فقط با رقم و به صورت عدد صحیح وارد نمایید" << false;
    // Without an account there is no wallet to receive the money. The dialog still closes, so the
    // return can go on, but it says that nothing is transferred.
    QTest::newRow("walk-in job") << true << QString() << true << qint64(0)
                                 << "این کار مشتری ثابت ندارد؛ مبلغی به کیف پول منتقل نشد" << false;
}

void TestPaymentScreens::transfer()
{
    QFETCH(bool, walkIn);
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    QFETCH(qint64, chosen);
    QFETCH(QString, message);
    QFETCH(bool, byF2);
    TestEnv env;
    // The account is created even for a walk-in job, which lets the wallet check at the end also
    // catch money sent to an unrelated customer.
    const QString account = addAccount(env, AccountRow("تعمیرکار").wallet(20000));
    env.state.SelectedAccountId = walkIn ? QString() : account;
    env.state.SelectedId = addJob(env, JobRow::priced(300000).account(env.state.SelectedAccountId));
    addPayment(env,
               PaymentRow(env.state.SelectedId).kind(payments::Received).amount(100000).on("1403/08/01"));
    addPayment(env,
               PaymentRow(env.state.SelectedId).kind(payments::FromWallet).amount(50000).on("1403/08/01"));
    addPayment(env, PaymentRow(env.state.SelectedId).kind(payments::Discount).amount(30000).on("1403/08/01"));
    // This sum includes the 30,000 discount. The proposal must not: 100,000 received and 50,000
    // from the wallet make 150,000, since a discount was never money paid in.
    env.state.JobPaidSum = 180000;
    FormResultprice dialog(env.ctx, nullptr);
    dialog.show();
    QCOMPARE(dialog.amountEdit()->text(), QStringLiteral("150,000"));
    // Null and not merely empty: an empty string would clear the field instead of keeping the
    // proposal.
    if (!typed.isNull())
        dialog.amountEdit()->setText(typed);

    if (byF2)
        QTest::keyClick(dialog.amountEdit(), Qt::Key_F2);
    else
        button(&dialog, "SpeedButton5")->click();

    QCOMPARE(dialog.isVisible(), !closes);
    QCOMPARE(env.messages.shown, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(env.state.WalletTransferSum, chosen);
    // The dialog only decides; the return books the transfer with its own save.
    QCOMPARE(number(env, "select amount from TableTamirkar"), 20000);
}

void TestPaymentScreens::registered()
{
    TestEnv env;
    registerAccountsScreens(env.screens);
    // Screens are looked up by these names as strings, so the compiler cannot notice a missing or
    // misspelt one. The name is passed on as the failure text.
    for (const char* name : {"FormPrice", "FormResultprice", "Formlist_tamirkaran", "FormTamirkaran"})
        QVERIFY2(env.screens.contains(QLatin1String(name)), name);
}

void TestPaymentScreens::rowKinds()
{
    TestEnv env;
    const QString job = prepareJob(env, 100000, 0);
    addPayment(env, PaymentRow(job).kind(payments::Received).amount(1000).on("1403/08/01"));
    addPayment(env, PaymentRow(job).kind(payments::Discount).amount(2000).on("1403/08/01"));
    addPayment(env, PaymentRow(job).kind(payments::FromWallet).amount(3000).on("1403/08/01"));
    // This row has no typeprice, unlike the three above, and the list must give it a wording of
    // its own: received at delivery. It goes in by SQL, as the kind has to stay unset.
    env.exec("insert into TablePrice(id_tamirat, price, st_price) values (:j, 4000, '4,000')", {{"j", job}});
    FormPrice form(env.ctx, nullptr);
    form.show();
    QStringList kinds;
    // Record numbers count from 1 up to and including the row count. The expected list below
    // relies on the rows standing in the order they were added.
    for (int row = 1; row <= form.grid()->rowCount(); ++row) {
        form.grid()->setRecNo(row);
        kinds << form.grid()->current("kindname");
    }
    QCOMPARE(kinds, (QStringList{"دریافت", "تخفیف", "پرداخت از کیف", "دریافت هنگام تحویل"}));
    saveWindowShot(form, "FormPrice-kinds");
}

// A plain QDialog rejects itself on Escape, which would throw away a half-typed amount, so both
// dialogs have to ignore the key.
void TestPaymentScreens::escapeDoesNotClose_data()
{
    QTest::addColumn<bool>("transferDialog");
    QTest::newRow("payment entry") << false;
    QTest::newRow("wallet transfer") << true;
}

void TestPaymentScreens::escapeDoesNotClose()
{
    QFETCH(bool, transferDialog);
    TestEnv env;
    prepareJob(env, 1000, 0, {500});
    std::unique_ptr<QDialog> dialog;
    if (transferDialog)
        dialog = std::make_unique<FormResultprice>(env.ctx, nullptr);
    else
        dialog = std::make_unique<FormAddPrice>(env.ctx, nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);

    // Sent to the focused field and then to the dialog, because a field may swallow the key and
    // hide what the dialog would do with it.
    QTest::keyClick(focused, Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);

    // Visibility is the check that decides: a new QDialog already has the result Rejected, so the
    // next line can only rule out an acceptance.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(env.messages.shown.isEmpty());
}

void TestPaymentScreens::tabWalksTheButtonsInOrder()
{
    TestEnv env;
    prepareJob(env, 10000, 0, {1000, 2500});
    FormPrice form(env.ctx, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The walk starts from the list, so the four stops that follow are the buttons. It needs rows
    // and an admin, as prepareJob sets, because Tab passes over disabled buttons.
    form.grid()->setFocus();

    // From a list with rows, as the buttons stand from right to left.
    QCOMPARE(tabStops(4), (QStringList{"SpeedButton5", "SpeedButton6", "SpeedButton2", "SpeedButton1"}));
}

void TestPaymentScreens::failedReadSaysRead()
{
    TestEnv env;
    prepareJob(env, 1000, 0);
    // Dropped before the window is built, so its very first read fails. The exact list also
    // demands that the failure is told once, and as a failed read instead of a failed save.
    env.exec("drop table TablePrice");
    FormPrice form(env.ctx, nullptr);
    form.show();
    QCOMPARE(env.messages.shown, QStringList{sentences::kReadFailed});
}

// Widgets, focus and key events need a full application object, unlike the ledger tests, which run
// without one.
QTEST_MAIN(TestPaymentScreens)
#include "tst_paymentscreens.moc"

/*
 * Checks the booking and deleting rules of the payments ledger against a database, without opening
 * a window. Test data puts an account, a job and earlier payments in the tables, the sums are read
 * into the shared state, and a booking built from that state goes to the ledger. The tests then
 * query the payment row, the job's balance and status, and the wallet directly, so a wrong write
 * shows even when the call reports success. A broken business rule comes back as a refusal with a
 * message, a database failure as a DbError exception.
 */
#include "accounts/payments.h"
#include "accounts/ui/ledgerstate.h"
#include "accountsfixture.h"
#include "core/money.h"
#include "core/solardate.h"

#include <QtTest>

using namespace fixture;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Tests that use the database build their own TestEnv; many queries below
// have no where clause and rely on the tables holding just what that test put there.
class TestPayments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_data();
    void add();
    void otherCounterBookedFirst_data();
    void otherCounterBookedFirst();
    void remove_data();
    void remove();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void title_data();
    void title();
    void walkInJobHasNoWallet();
    void deletedWalletPaymentGoesBackToItsWallet();
};

namespace {

// A job of `price` with `paid` already booked, whose account customer holds
// `wallet`; the shared state set as the register sets it before the window opens.
struct Job
{
    // `paid` is booked as money received, and only when above zero, so 0 leaves TablePrice empty.
    // With hasAccount false the job gets a null account id and name, and `wallet` goes unused.
    Job(TestEnv& env, qint64 price, qint64 paid, qint64 wallet, bool hasAccount = true)
    {
        const QString account =
            hasAccount ? addAccount(env, AccountRow("تعمیرکار").wallet(wallet)) : QString();
        id = addJob(env, JobRow::priced(price).account(account, hasAccount ? "تعمیرکار" : QString()));
        if (paid > 0)
            addPayment(env, PaymentRow(id).kind(payments::Received).amount(paid).on("1403/08/01"));
        env.state.SelectedId = id;
        env.state.SelectedAccountId = account;
        env.state.JobPrice = price;
        // The reloads are given nothing but the state and the ledger, so the selected ids must be
        // set and the earlier payment booked before they run.
        payments::Ledger ledger(env.sql());
        ledgerstate::reloadPaidSum(env.state, ledger);
        ledgerstate::reloadWallet(env.state, ledger);
    }
    QString id;
};

} // namespace

// Kinds are given as the stored numbers: 0 received, 1 discount, 2 from the wallet. The last two
// columns are checked for refused rows too, where the wallet keeps its amount and the status stays
// as the test job started.
void TestPayments::add_data()
{
    QTest::addColumn<qint64>("price");
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<qint64>("wallet");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stPrice");
    QTest::addColumn<qint64>("walletAfter");
    QTest::addColumn<QString>("status");

    const QString today = "1403/08/18";
    // 300,000 less 100,000 leaves 200,000 owed, so this row sits on the limit and the next one
    // just past it.
    QTest::newRow("exactly what is owed")
        << qint64(300000) << qint64(100000) << qint64(0) << 0 << "200,000" << today << ""
        << "200,000" << qint64(0) << "تسویه شده";
    QTest::newRow("one toman more") << qint64(300000) << qint64(100000) << qint64(0) << 0 << "200,001"
                                    << today << payments::kAboveOwed << "" << qint64(0) << "نامشخص";
    // The minus belongs to the text in st_price alone. The price column holds plus 200,000, and
    // 500,000 - 300,000 - 200,000 leaves nothing owed.
    QTest::newRow("discount shown with a minus")
        << qint64(500000) << qint64(300000) << qint64(0) << 1 << "200,000" << today << ""
        << "-200,000" << qint64(0) << "تسویه شده";
    QTest::newRow("discount above what is owed")
        << qint64(500000) << qint64(300000) << qint64(0) << 1 << "200,001" << today << payments::kAboveOwed
        << "" << qint64(0) << "نامشخص";
    // Emptying the wallet does not settle the job: 120,000 of the 200,000 stays owed, hence the
    // debtor status.
    QTest::newRow("whole wallet") << qint64(200000) << qint64(0) << qint64(80000) << 2 << "80,000" << today
                                  << ""
                                  << "80,000" << qint64(0) << "بدهکار";
    // The wallet covers 500,000 but only 200,000 is owed, so the owed limit alone can refuse this.
    QTest::newRow("owed checked before the wallet")
        << qint64(200000) << qint64(0) << qint64(500000) << 2 << "500,000" << today << payments::kAboveOwed
        << "" << qint64(500000) << "نامشخص";
    // 300,000 breaks both limits, 200,000 owed and 80,000 in the wallet. One message is returned,
    // and the owed limit decides it.
    QTest::newRow("above both, owed told first")
        << qint64(200000) << qint64(0) << qint64(80000) << 2 << "300,000" << today << payments::kAboveOwed
        << "" << qint64(80000) << "نامشخص";
    // 100,000 fits within the 200,000 owed, so it gets past that limit and fails on the wallet's
    // 80,000.
    QTest::newRow("above the wallet") << qint64(200000) << qint64(0) << qint64(80000) << 2 << "100,000"
                                      << today << payments::kAboveWallet << "" << qint64(80000) << "نامشخص";
    // Neither field is usable here, the amount being blanks; the message shows that the amount is
    // judged before the date.
    QTest::newRow("empty amount before the date") << qint64(200000) << qint64(0) << qint64(0) << 0 << "  "
                                                  << "" << payments::kNoAmount << "" << qint64(0) << "نامشخص";
    QTest::newRow("no date") << qint64(200000) << qint64(0) << qint64(0) << 0 << "1,000"
                             << "" << payments::kNoDate << "" << qint64(0) << "نامشخص";
    // Mehr, the seventh month of the solar calendar, has 30 days, so a well-formed date can still
    // be refused.
    QTest::newRow("no such day") << qint64(200000) << qint64(0) << qint64(0) << 0 << "1,000"
                                 << "1403/07/31" << payments::kNoDate << "" << qint64(0) << "نامشخص";
    // The sign is refused rather than dropped; dropping it would book 1,000 from a mistyped field.
    QTest::newRow("stray percent") << qint64(200000) << qint64(0) << qint64(0) << 0 << "1,000%" << today
                                   << "لطفا مبلغ را فقط با رقم و به صورت عدد صحیح وارد نمایید"
                                   << "" << qint64(0) << "نامشخص";
    // 5,000,000,000 is more than 32 bits can hold (4,294,967,295 unsigned), so a narrowing on the
    // way to the row or the balance would change it. 1,000,000,000 stays owed.
    QTest::newRow("beyond 32 bits") << qint64(6000000000) << qint64(0) << qint64(0) << 0 << "5,000,000,000"
                                    << today << ""
                                    << "5,000,000,000" << qint64(0) << "بدهکار";
}

void TestPayments::add()
{
    QFETCH(qint64, price);
    QFETCH(qint64, paid);
    QFETCH(qint64, wallet);
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    QFETCH(QString, stPrice);
    QFETCH(qint64, walletAfter);
    QFETCH(QString, status);
    TestEnv env;
    Job job(env, price, paid, wallet);
    env.state.PaymentKind = kind;
    // The state carries a mode next to the kind, 2 for a discount and 1 for the others. Both must
    // be set before the booking is built from the state.
    env.state.EditMode = kind == payments::Discount ? 2 : 1;

    const auto refused = payments::Ledger(env.sql()).add(ledgerstate::booking(env.state, amount, date));

    QCOMPARE(refused ? refused->message : QString(), refusal);
    // Job has booked one row itself when paid is above zero. Taking that off leaves what the
    // ledger added.
    const qint64 rowsBooked = number(env, "select count(*) from TablePrice") - (paid > 0 ? 1 : 0);
    QCOMPARE(rowsBooked, refused ? 0 : 1);
    QCOMPARE(number(env, "select amount from TableTamirkar"), walletAfter);
    QCOMPARE(scalar(env.sql(), "select status from TableTamirat").toString(), status);
    if (refused)
        return;
    // Highest id first, so that the row read is the new booking and not the earlier payment made
    // by Job.
    QSqlQuery row = env.exec("select * from TablePrice order by id desc");
    QVERIFY(row.next());
    QCOMPARE(columnText(row, "st_price"), stPrice);
    QCOMPARE(columnInt(row, "price"), *money::parse(amount));
    QCOMPARE(columnInt(row, "typeprice"), kind);
    QCOMPARE(columnText(row, "ddate"), date);
    // dd holds the same day as ddate in the form of a number: 1403/08/18 becomes 14030818.
    QCOMPARE(columnInt(row, "dd"), *solar::dateKey(date));
    QCOMPARE(columnText(row, "id_tamirat"), job.id);
    QCOMPARE(columnText(row, "tamirkar_id"), env.state.SelectedAccountId);
    // A discount lowers the balance just as money does. In the first row 300,000 - 100,000 -
    // 200,000 gives 0.
    QCOMPARE(number(env, "select mandeh from TableTamirat"), price - paid - *money::parse(amount));
}

// Two counters open the payments window of one job; the first books, then the
// second books from the sums its window read before that.
void TestPayments::otherCounterBookedFirst_data()
{
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<QString>("firstAmount");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<qint64>("walletAfter");

    // The second window still reckons with 1,500,000 owed, which would let 1,200,000 through. The
    // first booking has left only 1,000,000.
    QTest::newRow("more than the other counter left")
        << 0 << "500,000" << 0 << "1,200,000" << payments::kAboveOwed << qint64(1000000) << qint64(800000);
    QTest::newRow("exactly what the other counter left") << 0 << "500,000" << 0 << "1,000,000"
                                                         << "" << qint64(0) << qint64(800000);
    QTest::newRow("the other counter's discount counts")
        << 1 << "500,000" << 1 << "1,200,000" << payments::kAboveOwed << qint64(1000000) << qint64(800000);
    // The first booking leaves 700,000 owed and an empty wallet. 500,000 fits what is owed, so the
    // refusal must come from the wallet as it stands now, not from the 800,000 the second window
    // read.
    QTest::newRow("the other counter emptied the wallet")
        << 2 << "800,000" << 2 << "500,000" << payments::kAboveWallet << qint64(700000) << qint64(0);
}

void TestPayments::otherCounterBookedFirst()
{
    QFETCH(int, firstKind);
    QFETCH(QString, firstAmount);
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    QFETCH(qint64, remaining);
    QFETCH(qint64, walletAfter);
    TestEnv env;
    Job job(env, 1500000, 0, 800000);
    // Taken before the first booking, this copy keeps the old sums: nothing paid and 800,000 in
    // the wallet. Reloading it before its own booking would remove the case under test.
    SharedState second = env.state;
    const payments::Ledger ledger(env.sql());
    env.state.PaymentKind = firstKind;
    env.state.EditMode = firstKind == payments::Discount ? 2 : 1;
    QVERIFY(!ledger.add(ledgerstate::booking(env.state, firstAmount, "1403/08/18")));
    second.PaymentKind = kind;
    second.EditMode = kind == payments::Discount ? 2 : 1;

    const auto refused = ledger.add(ledgerstate::booking(second, amount, "1403/08/18"));

    QCOMPARE(refused ? refused->message : QString(), refusal);
    // Job booked nothing here, so the rows are the first counter's and, if accepted, the second's.
    QCOMPARE(number(env, "select count(*) from TablePrice"), refused ? 1 : 2);
    QCOMPARE(number(env, "select mandeh from TableTamirat where id=:j", {{"j", job.id}}), remaining);
    QCOMPARE(number(env, "select amount from TableTamirkar"), walletAfter);
}

void TestPayments::remove_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("walletAfter");
    QTest::addColumn<QString>("walletText");
    QTest::addColumn<QString>("status");
    // 20,000 in the wallet plus the deleted 50,000 makes 70,000, and the wallet's text must follow
    // the number.
    QTest::newRow("wallet payment goes back") << 2 << qint64(70000) << "70,000"
                                              << "بدهکار";
    // The text keeps the ungrouped 20000 written by the test data. A rewrite would have grouped
    // the digits, so this also shows that the wallet's text is left alone for the other kinds.
    QTest::newRow("money received") << 0 << qint64(20000) << "20000"
                                    << "بدهکار";
    QTest::newRow("discount") << 1 << qint64(20000) << "20000"
                              << "بدهکار";
}

void TestPayments::remove()
{
    QFETCH(int, kind);
    QFETCH(qint64, walletAfter);
    QFETCH(QString, walletText);
    QFETCH(QString, status);
    TestEnv env;
    Job job(env, 100000, 50000, 20000);
    const QString payment = addPayment(env, PaymentRow(job.id).kind(kind).amount(50000).on("1403/08/01"));
    // The job is marked settled by hand, so the balance and status checked below can only come
    // from the deletion. 100,000 less the remaining 50,000 leaves 50,000 owed.
    env.exec("update TableTamirat set mandeh=0, status='تسویه شده'");

    payments::Ledger(env.sql()).remove(env.state.SelectedId, env.state.SelectedAccountId, payment);

    QCOMPARE(number(env, "select count(*) from TablePrice where id=:p", {{"p", payment}}), 0);
    QCOMPARE(number(env, "select count(*) from TablePrice"), 1);
    QCOMPARE(number(env, "select amount from TableTamirkar"), walletAfter);
    QCOMPARE(scalar(env.sql(), "select str_amount from TableTamirkar").toString(), walletText);
    QCOMPARE(number(env, "select mandeh from TableTamirat"), 50000);
    QCOMPARE(scalar(env.sql(), "select status from TableTamirat").toString(), status);
}

void TestPayments::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("booking: wallet write fails") << "TableTamirkar" << false;
    QTest::newRow("booking: settlement fails") << "TableTamirat" << false;
    QTest::newRow("deleting: wallet write fails") << "TableTamirkar" << true;
    QTest::newRow("deleting: settlement fails") << "TableTamirat" << true;
}

// Booking and deleting both change the payment row, the wallet and the job. If one of these writes
// fails, the others must be undone, or money would be lost or counted twice.
void TestPayments::failureLeavesNothing()
{
    QFETCH(QString, failingTable);
    QFETCH(bool, deleting);
    TestEnv env;
    Job job(env, 300000, 0, 90000);
    // Only a wallet payment makes both the wallet and the settlement write happen, so this kind
    // reaches either failing table. The test row itself takes nothing from the wallet, which stays
    // at 90,000.
    const QString existing =
        addPayment(env, PaymentRow(job.id).kind(payments::FromWallet).amount(10000).on("1403/08/01"));
    payments::Ledger ledger(env.sql());
    // Job read the sums before this payment existed. With them fresh, 50,000 is within the 290,000
    // owed and the 90,000 held, so the booking gets past the refusals to the failing write.
    ledgerstate::reloadPaidSum(env.state, ledger);
    env.state.PaymentKind = payments::FromWallet;
    env.state.EditMode = 1;
    // Only updates fail, so adding or deleting the payment row can still succeed and has to be
    // rolled back.
    failWrites(env, failingTable, "UPDATE");

    if (deleting)
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 ledger.remove(env.state.SelectedId, env.state.SelectedAccountId, existing));
    else
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 ledger.add(ledgerstate::booking(env.state, "50,000", "1403/08/18")));

    // Exactly the existing row must be left: a kept booking would be a second row, a kept deletion
    // would leave none.
    QSqlQuery rows = env.exec("select id from TablePrice");
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), existing);
    QVERIFY(!rows.next());
    QCOMPARE(number(env, "select amount from TableTamirkar"), 90000);
    QCOMPARE(scalar(env.sql(), "select status from TableTamirat").toString(), QStringLiteral("نامشخص"));
}

void TestPayments::title_data()
{
    QTest::addColumn<qint64>("wallet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // The number picks the wording, so a wallet of 0 gets the plain title even though a text is
    // passed too.
    QTest::newRow("empty wallet") << qint64(0) << "0"
                                  << "دریافت مبلغ";
    QTest::newRow("wallet") << qint64(70000) << "70,000"
                            << "موجودی کیف پول این تعمیرکار: 70,000 تومان ";
}

void TestPayments::title()
{
    QFETCH(qint64, wallet);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QCOMPARE(payments::windowTitle(wallet, text), title);
}

void TestPayments::walkInJobHasNoWallet()
{
    TestEnv env;
    // Another customer's wallet is there to catch a booking or deletion that reaches the wrong
    // account when the job has none.
    addAccount(env, AccountRow("دیگری").wallet(40000));
    Job job(env, 100000, 0, 0, false);
    QCOMPARE(env.state.AccountWallet, 0);
    QCOMPARE(env.state.AccountWalletText, QString());
    env.state.PaymentKind = payments::FromWallet;
    env.state.EditMode = 1;
    // 1,000 is well within the 100,000 owed. Having no account counts as a wallet of 0, so the
    // wallet limit refuses it.
    const auto refused =
        payments::Ledger(env.sql()).add(ledgerstate::booking(env.state, "1,000", "1403/08/18"));
    QVERIFY(refused);
    QCOMPARE(refused->message, payments::kAboveWallet);

    // Such a payment cannot come from the ledger, as just shown, so it is put in the table
    // directly. Deleting it must still work, with no wallet to pay back.
    const QString payment =
        addPayment(env, PaymentRow(job.id).kind(payments::FromWallet).amount(5000).on("1403/08/01"));
    payments::Ledger(env.sql()).remove(env.state.SelectedId, env.state.SelectedAccountId, payment);
    QCOMPARE(number(env, "select count(*) from TablePrice"), 0);
    QCOMPARE(number(env, "select amount from TableTamirkar"), 40000);
}

// An intake edit moved the job to another account customer after the wallet
// payment: the money goes back to the wallet it was taken from.
void TestPayments::deletedWalletPaymentGoesBackToItsWallet()
{
    TestEnv env;
    Job job(env, 200000, 0, 80000);
    const QString payer = env.state.SelectedAccountId;
    env.state.PaymentKind = payments::FromWallet;
    env.state.EditMode = 1;
    payments::Ledger ledger(env.sql());
    QVERIFY(!ledger.add(ledgerstate::booking(env.state, "50,000", "1403/08/18")));
    // Taken straight after the booking, while the newest payment is the one just made. The payer's
    // wallet now holds 30,000.
    const QString payment = lastId(env, "TablePrice");
    const QString other = addAccount(env, AccountRow("مشتری جدید").wallet(7000));
    env.exec("update TableTamirat set tamirkar_id=:a", {{"a", other}});
    // Both the job and the selected account now name the new customer, so neither tells the ledger
    // whom to pay back.
    env.state.SelectedAccountId = other;

    ledger.remove(env.state.SelectedId, env.state.SelectedAccountId, payment);

    QCOMPARE(number(env, "select amount from TableTamirkar where id=:a", {{"a", payer}}), 80000);
    QCOMPARE(number(env, "select amount from TableTamirkar where id=:a", {{"a", other}}), 7000);
    QCOMPARE(number(env, "select mandeh from TableTamirat"), 200000);
}

// Runs under a QCoreApplication, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
